#pragma once
// The single-byte code page of the lesson and text files (Windows-1252):
// one byte is one character and a character code is its byte value. Bytes
// 0x80-0x9F carry the typographic characters; every other byte equals the
// Latin-1 code point of the same number. No Qt here, so the headless
// libraries and the fuzz targets can use it.
#include <cstddef>
#include <string>
#include <string_view>

namespace codepage {

// The Unicode character a byte shows as. The five bytes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same
// number, as Windows does, so every byte round-trips.
char32_t toUnicode(unsigned char byte);

// The byte of a Unicode character, or -1 when the code page has none.
int fromUnicode(char32_t ch);

// Appends the UTF-8 form of one Unicode character (up to U+10FFFF).
void appendUtf8(std::string& out, char32_t c);

// Whole texts: bytes to UTF-8, for display and messages.
std::string toUtf8(std::string_view bytes);

// File names are native bytes, normally UTF-8. The length of the UTF-8
// sequence at s[i], or 0 when none starts there.
std::size_t utf8SequenceAt(std::string_view s, std::size_t i);

// The text with each byte that is not UTF-8 shown as U+FFFD, as Qt shows it.
std::string utf8OrReplaced(std::string_view s);

}  // namespace codepage
