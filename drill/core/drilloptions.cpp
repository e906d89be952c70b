#include "drilloptions.h"

#include "journal.h"

namespace keyloft {

namespace {

// The choices are few; a file grown past this is read from its end.
constexpr std::uint64_t tailBytes = 64 * 1024;

}  // namespace

std::string optionsFile(const std::string& stateFolder) {
  return stateFolder.empty() ? std::string() : stateFolder + "/options.log";
}

std::string optionLine(std::string_view name, bool on) {
  return "option\t" + std::string(name) + (on ? "\t1\n" : "\t0\n");
}

std::optional<bool> lastOption(std::string_view text, std::string_view name) {
  std::optional<bool> found;
  const std::string on = optionLine(name, true), off = optionLine(name, false);
  // Only whole lines: a last line without its end was cut short.
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) break;
    const std::string_view line = text.substr(at, end + 1 - at);
    if (line == on) found = true;
    if (line == off) found = false;
    at = end + 1;
  }
  return found;
}

std::optional<bool> readOption(const std::string& file, std::string_view name) {
  if (file.empty()) return std::nullopt;
  std::string text;
  const files::JournalRead read =
      files::readJournal(file, "the options file", tailBytes, [&](std::string_view piece) { text += piece; });
  if (read.missing || !read.problem.empty()) return std::nullopt;
  return lastOption(text, name);
}

}  // namespace keyloft
