#pragma once
// Qt's side of the code page: the windows show lesson bytes and file texts as
// QString, and turn a typed character back into its code-page byte.
#include <QString>
#include <string>
#include <string_view>

namespace codepage {

QString toQString(std::string_view bytes);

// A shown text file's bytes for a text box, in one pass: read as UTF-8 or
// as code-page bytes by FormSniffer::shownForm, with CR LF and CR alone turned
// into the LF a text box breaks lines at. `cut` says the bytes are only the
// file's first part, so a character split at their end is not held against
// the UTF-8 reading. A line longer than maxLine characters is broken into
// lines of that length: a text box wraps it anyway, but lays out an
// unbroken run in time that grows with the square of its length.
QString textFileToQString(std::string_view bytes, bool cut = false, qsizetype maxLine = 0);

// The code-page byte of a typed character, or -1 when the page has none.
int fromQChar(QChar ch);

}  // namespace codepage
