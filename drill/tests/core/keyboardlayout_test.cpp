// The keyboard layout: a key for every character it can type, and the finger guide for it.
#include <gtest/gtest.h>

#include "keyboardlayout.h"

namespace keyloft {
namespace {

TEST(KeyboardLayout, EveryKeyOfTheLayoutAndItsGuide) {
  for (int c = 32; c < 127; ++c) EXPECT_TRUE(keyFor(static_cast<unsigned char>(c))) << c;
  EXPECT_TRUE(keyFor('\t'));
  for (unsigned char c : {0xE9, 0x80, 0x0D, 0x00}) EXPECT_FALSE(keyFor(c)) << int{c};
  const std::pair<unsigned char, const char*> guides[] = {
      {'a', "Left little finger: A key (home row)"},
      {'A', "Left little finger: A key (home row), right little on Shift"},
      {'"', "Right little finger: quote ' key (home row), left little on Shift"},
      {'6', "Right index finger: 6 key (number row)"},
      {'~', "Left little finger: grave ` key (number row), right little on Shift"},
      {'?', "Right little finger: / key (bottom row), left little on Shift"},
      {' ', "Either thumb: the Space bar"},
      {0xE9, ""},
  };
  for (const auto& [c, text] : guides) EXPECT_EQ(guideText(c), text) << c;
}

}  // namespace
}  // namespace keyloft
