/*
 * Changes the cells of a board and reports each change to its listener by cell index. The setters
 * share one pattern: fetch the cell, return if the value is already there, else store it and then
 * report, so the listener finds the new value in place.
 */
#include "board.h"

#include <utility>

namespace keyloft {

std::string shownText(std::string_view caption) {
  std::string shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      shown.push_back(caption[i]);
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      // Both characters of the pair are used up here, so "a&&b&c" shows as "a&bc" and "&&&&" as
      // "&&".
      shown.push_back('&');
      ++i;
    }
    // A lone "&" only marks the next character as the access key.
  }
  return shown;
}

void Board::addCell() {
  cells_.emplace_back();
  // Reported after the cell is added, so the listener can already read it.
  changed(size() - 1);
}

// Only a real change is reported, so the view repaints no cell for nothing.
void Board::setRect(int i, Rect r) {
  Cell& c = at(i);
  if (c.rect == r) return;
  c.rect = r;
  changed(i);
}

void Board::setTextColour(int i, Colour colour) {
  Cell& c = at(i);
  if (c.textColour == colour) return;
  c.textColour = colour;
  changed(i);
}

void Board::setFontFace(int i, std::string face) {
  Cell& c = at(i);
  if (c.font.face == face) return;
  c.font.face = std::move(face);
  changed(i);
}

void Board::setFontSize(int i, double points) {
  Cell& c = at(i);
  // Compared exactly: the slightest difference in size counts as a change.
  if (c.font.points == points) return;
  c.font.points = points;
  changed(i);
}

void Board::setBold(int i, bool bold) {
  Cell& c = at(i);
  if (c.font.bold == bold) return;
  c.font.bold = bold;
  changed(i);
}

void Board::setBorder(int i, bool border) {
  Cell& c = at(i);
  if (c.border == border) return;
  c.border = border;
  changed(i);
}

void Board::setVisible(int i, bool visible) {
  Cell& c = at(i);
  if (c.visible == visible) return;
  c.visible = visible;
  changed(i);
}

void Board::setCaption(int i, std::string_view caption) {
  Cell& c = at(i);
  if (c.caption == caption) return;
  c.caption.assign(caption);
  changed(i);
}

}  // namespace keyloft
