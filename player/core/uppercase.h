#pragma once
// Unicode's simple upper-case mapping, one character to one, from a table of
// our own (uppercasetable.inc, made by make-uppercase-table): the same on
// Linux and Windows, whatever locale the user runs in. It is the letter case
// the name order and the lookups that ignore case go by.

namespace chapterview {

// c upper-cased; c itself when it has no upper case or is no character.
char32_t simpleUpper(char32_t c);

}  // namespace chapterview
