#pragma once
// For tests that lay out folders on disk and run command-line tools on them.
// No Qt, so the headless tests can use it as well.
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "runprogram.h"
#include "scratchfolder.h"

namespace suitetest {

// Every `from` in `text` becomes `to`: reports name a scratch folder that
// differs from run to run, and the expected text must not.
inline std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; !from.empty() && (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace suitetest
