#pragma once
// Qt's side of the code page: the windows show lesson bytes and file texts as
// QString, and turn a typed character back into its code-page byte.
#include <QString>
#include <string>
#include <string_view>

namespace codepage {

QString toQString(std::string_view bytes);

// The code-page byte of a typed character, or -1 when the page has none.
int fromQChar(QChar ch);

}  // namespace codepage
