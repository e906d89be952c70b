#pragma once
// The order in which chapters and items are listed, and the match of a name
// ignoring letter case. Courses were authored where the file system listed a
// folder in its own order, names compared without regard to letter case,
// character by character on their upper-cased forms; Linux lists in hash
// order, so the catalogue sorts by this rule to keep the authors' order, and
// finds a file it builds a name for even when its letter case differs.
//
// Names are native bytes: UTF-8 sequences are characters, and a byte that is
// not UTF-8 is the code-page character of that byte, as an old course's name
// was written.
#include <string>
#include <string_view>
#include <vector>

namespace chapterview {

// The name as the order compares it: each character upper-cased.
std::u32string upperCaseKey(std::string_view name);

// True when a comes first. Names equal but for letter case, which one folder
// on the old file system could not hold both of, are ordered by their bytes
// so that the order never depends on enumeration.
bool listedBefore(std::string_view a, std::string_view b);

bool sameIgnoringCase(std::string_view a, std::string_view b);

// Puts names into that order, each name's key made once.
void sortAsListed(std::vector<std::string>& names);

}  // namespace chapterview
