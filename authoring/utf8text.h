#pragma once
// UTF-8 as the two checkers meet it: file names show through the locale's
// codec (UTF-8), while the content files are read as Windows-1252, so a file
// saved as UTF-8 shows every accented letter as two odd characters.
#include <string>
#include <string_view>

#include "codepage.h"

namespace check {

using codepage::utf8OrReplaced;
using codepage::utf8SequenceAt;

bool isUtf8(std::string_view s);

// True when the text holds at least one character of more than one byte and
// every byte above 0x7F is part of such a character: text saved as UTF-8,
// which Windows-1252 text almost never is by chance.
bool looksLikeUtf8(std::string_view s);

// For text that looksLikeUtf8: how its first such character shows when read
// as Windows-1252, e.g. "'é' shows as 'Ã©'".
std::string misreadExample(std::string_view s);

}  // namespace check
