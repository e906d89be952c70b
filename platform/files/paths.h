#pragma once
// The one path convention of the cores and tools: a path is a UTF-8
// std::string from end to end, and becomes a std::filesystem::path only at
// the call into the operating system, through these two functions.
//
// The conversion goes through char8_t text, so it means the same on every
// system: on Windows the UTF-8 becomes the UTF-16 the wide calls take, and
// back. On Linux a name is bytes, and libstdc++ takes char8_t text over
// byte for byte, unchecked: a native name that is not valid UTF-8 (a folder
// named in Latin-1, say) still travels through a std::string unchanged and
// opens by its own bytes. Showing such a name is the caller's business
// (codepage::utf8OrReplaced).
#include <filesystem>
#include <string>
#include <string_view>

namespace files {

inline std::filesystem::path toPath(std::string_view utf8) {
  const std::u8string text(utf8.begin(), utf8.end());
  return std::filesystem::path(text);
}

inline std::string fromPath(const std::filesystem::path& p) {
  const std::u8string text = p.u8string();
  return std::string(text.begin(), text.end());
}

// The system's own separator: the one its users read in a path.
#ifdef _WIN32
inline constexpr char separator = '\\';
#else
inline constexpr char separator = '/';
#endif

// The path of a name inside a folder, joined with the system's separator
// (Windows takes '/' too, so a name holding one still opens).
inline std::string join(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (!out.empty() && out.back() != '/' && out.back() != separator) out += separator;
  out.append(name);
  return out;
}

}  // namespace files
