#pragma once
// Names for the rows of a table test, made from the text that says what each
// row shows, so that a failure names the case rather than its place.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace suitetest {

// "UTF-16, big-endian without a mark" -> "UTF16BigEndianWithoutAMark": the
// letters and digits gtest takes in a name, each word capitalised.
inline std::string rowName(std::string_view what) {
  std::string name;
  bool wordStart = true;
  for (const char c : what) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) {
      wordStart = true;
      continue;
    }
    name += wordStart && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    wordStart = false;
  }
  return name;
}

// For INSTANTIATE_TEST_SUITE_P over rows with a `what`.
struct NamedByWhat {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return rowName(info.param.what);
  }
};

}  // namespace suitetest
