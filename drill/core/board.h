#pragma once
// A board is one row of character cells held as data: the view paints it,
// the headless operations write it. Every setter that changes a cell tells
// the listener which cell changed, so the view repaints that cell alone.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace keyloft {

// 0xBBGGRR, as the window system takes it: blue in the high byte.
using Colour = std::uint32_t;

namespace colours {
constexpr Colour yellow = 0x00FFFF;
constexpr Colour blue = 0xFF0000;
constexpr Colour darkGreen = 0x006400;
constexpr Colour lightOrange = 0xC0E0FF;
constexpr Colour grey = 0x808080;
constexpr Colour white = 0xFFFFFF;
constexpr Colour green = 0x008000;
constexpr Colour deepPink = 0x9314FF;
constexpr Colour lightGreen = 0xC0FFC0;
constexpr Colour navy = 0x800000;
constexpr Colour lightBlue = 0xFFC0C0;
constexpr Colour lightPink = 0xFFC0FF;
}  // namespace colours

constexpr int red(Colour c) {
  return static_cast<int>(c & 0xFF);
}
constexpr int greenOf(Colour c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blueOf(Colour c) {
  return static_cast<int>((c >> 16) & 0xFF);
}

// In window units (one pixel at 96 dots per inch).
struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

struct Font {
  std::string face;
  double points = 0;
  bool bold = false;
  bool operator==(const Font&) const = default;
};

struct Cell {
  Rect rect;
  Colour backColour = 0;
  Colour textColour = 0;
  Font font;
  bool border = false;
  bool visible = false;
  std::string caption;  // code-page bytes, access-key convention (see shownText)
};

// What a caption shows under the access-key convention: a lone "&" is not
// shown (it marks an access key), "&&" shows one "&".
std::string shownText(std::string_view caption);

class Board {
 public:
  using Listener = std::function<void(int index)>;

  int size() const { return static_cast<int>(cells_.size()); }
  const Cell& cell(int i) const { return cells_.at(static_cast<std::size_t>(i)); }
  const std::vector<Cell>& cells() const { return cells_; }

  // A new cell starts hidden.
  void addCell();
  void setRect(int i, Rect r);
  void setBackColour(int i, Colour c) {
    Cell& cell = at(i);
    if (cell.backColour == c) return;
    cell.backColour = c;
    changed(i);
  }
  void setTextColour(int i, Colour c);
  void setFontFace(int i, std::string face);
  void setFontSize(int i, double points);
  void setBold(int i, bool bold);
  void setBorder(int i, bool border);
  void setVisible(int i, bool visible);
  void setCaption(int i, std::string_view caption);
  // One character, as the message boards and rows mostly show: no text
  // built. Inline with setBackColour, since a key writes 140 of them.
  void setCaption(int i, char ch) {
    Cell& c = at(i);
    if (c.caption.size() == 1 && c.caption[0] == ch) return;
    c.caption.assign(1, ch);
    changed(i);
  }

  void setListener(Listener l) { listener_ = std::move(l); }

 private:
  Cell& at(int i) { return cells_.at(static_cast<std::size_t>(i)); }
  void changed(int i) {
    if (listener_) listener_(i);
  }

  std::vector<Cell> cells_;
  Listener listener_;
};

}  // namespace keyloft
