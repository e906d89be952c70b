#pragma once
// Where the X server has a window, asked on a connection of our own. X11's
// headers stay in xgeometry.cpp: their macros clash with Qt's names.
struct ServerGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};
ServerGeometry serverGeometry(unsigned long window);
