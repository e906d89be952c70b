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

// A name for one line of a label, a list row or a box, each control
// character as a visible mark: a line end (LF, CR and the like) as a
// pilcrow, a tab as an arrow, any other as U+FFFD. A name holding a line end
// then shows whole, on one line, and shows that it holds one.
QString onOneLine(const QString& name);

// The code-page byte of a typed character, or -1 when the page has none.
int fromQChar(QChar ch);

}  // namespace codepage
