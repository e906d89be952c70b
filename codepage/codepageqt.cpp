#include "codepageqt.h"

#include "codepage.h"

namespace codepage {

QString toQString(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (char b : bytes) out += QChar(static_cast<char16_t>(toUnicode(static_cast<unsigned char>(b))));
  return out;
}

int fromQChar(QChar ch) {
  return fromUnicode(ch.unicode());
}

}  // namespace codepage
