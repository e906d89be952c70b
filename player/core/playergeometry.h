#pragma once
// The player window's sizes in form units (1/1440 inch, 15 to a pixel at 96
// dots per inch) and the rules that place it. Kept free of Qt so the
// arithmetic, half units included, is checked without a window.
namespace chapterview {

inline constexpr int formUnitsPerPixel = 15;

// Outer heights: title bar, menu bar and borders included.
inline constexpr int collapsedHeight = 5070;
inline constexpr int expandedHeight = 9825;

// The client area the window is designed for (below the menu bar).
inline constexpr int designClientWidth = 8175;
inline constexpr int designClientHeight = 9000;

constexpr int toPixels(int formUnits) {
  return formUnits / formUnitsPerPixel;
}

// Vertical centring after a media choice, in form units. Single precision on
// purpose: an odd difference ends in a half unit, and the result is not
// clamped, so a screen lower than the window gives a negative top.
constexpr float centredTop(float screenHeight, float windowHeight) {
  return (screenHeight - windowHeight) / 2.0f;
}

// The height to give the window's own widget (menu bar included) for an outer
// height, given how many pixels the window system's frame adds to it.
constexpr int clientHeightFor(int outerFormUnits, int framePixels) {
  int h = outerFormUnits / formUnitsPerPixel - framePixels;
  return h < 1 ? 1 : h;
}

}  // namespace chapterview
