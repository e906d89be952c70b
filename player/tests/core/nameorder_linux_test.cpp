// The upper-case table against the C library's C.UTF-8 locale, which the
// name order used before the table: every code point maps the same.
#include <gtest/gtest.h>
#include <locale.h>
#include <wctype.h>

#include "uppercase.h"

namespace {

TEST(SimpleUpper, SameAsTheCLibrarysUtf8Locale) {
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  ASSERT_TRUE(utf8);
  int differ = 0;
  for (char32_t c = 0; c <= 0x10FFFF && differ < 10; ++c) {
    const auto want = static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), utf8));
    if (chapterview::simpleUpper(c) != want) {
      ++differ;
      ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(c) << ": table gives U+"
                    << static_cast<unsigned>(chapterview::simpleUpper(c)) << ", the C library U+"
                    << static_cast<unsigned>(want);
    }
  }
  freelocale(utf8);
}

}  // namespace
