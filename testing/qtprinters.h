/*
 * These overloads sit in the global namespace, where Qt declares these types, so GoogleTest finds
 * them by argument lookup and prints text, colour names or coordinates instead of raw bytes.
 */
#pragma once
// Readable GoogleTest failures for Qt values.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QColor& c, std::ostream* os) {
  *os << c.name().toStdString();
}
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << "QRect(" << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height() << ')';
}
inline void PrintTo(const QPoint& p, std::ostream* os) {
  *os << "QPoint(" << p.x() << ',' << p.y() << ')';
}
