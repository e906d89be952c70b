#include "catalogue.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace chapterview {
namespace {

// Plain joining with one separator: a program folder at the root of a tree
// already ends in one. Never fs::operator/, which would let a name that
// looks absolute replace the folder.
std::string join(const std::string& folder, std::string_view name) {
  std::string out = folder;
  if (out.empty() || out.back() != fs::path::preferred_separator) out += fs::path::preferred_separator;
  out += name;
  return out;
}

std::string inQuotes(const std::string& path) {
  return "\"" + path + "\"";
}

std::string reason(const std::error_code& ec) {
  if (ec == std::errc::no_such_file_or_directory) return "it was not found";
  if (ec == std::errc::permission_denied) return "permission was denied";
  if (ec == std::errc::not_a_directory) return "it is not a folder";
  return ec.message();
}

const std::vector<std::string>& extensionEntries() {
  static const std::vector<std::string> entries = [] {
    std::vector<std::string> out;
    std::string_view rest = mediaExtensions;
    for (;;) {
      size_t comma = rest.find(',');
      std::string_view entry = rest.substr(0, comma);
      size_t first = entry.find_first_not_of(' ');
      size_t last = entry.find_last_not_of(' ');
      out.emplace_back(first == std::string_view::npos ? std::string_view{}
                                                       : entry.substr(first, last - first + 1));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    return out;
  }();
  return entries;
}

// Reads a plain file whole as bytes. The caller has checked that it is a
// regular file, so a pipe or device with a matching name cannot block us.
Outcome<std::string> readWhole(const std::string& path, const std::string& what) {
  Outcome<std::string> out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    out.failure =
        what + " " + inQuotes(path) + " cannot be read: " + reason({errno, std::generic_category()}) + ".";
    return out;
  }
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.value.append(buf, n);
  if (std::ferror(f)) {
    int err = errno;
    out.value.clear();
    out.failure =
        what + " " + inQuotes(path) + " cannot be read: " + reason({err, std::generic_category()}) + ".";
  }
  std::fclose(f);
  return out;
}

// The subfolders or the media files of one folder, in enumeration order.
// Links count as what they point to; a dangling link is neither.
template <class Keep>
Outcome<std::vector<std::string>> listFolder(const std::string& folder, const std::string& what, Keep keep) {
  Outcome<std::vector<std::string>> out;
  std::error_code ec;
  fs::directory_iterator it(fs::path(folder), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().native();
    if (keep(*it, name)) out.value.push_back(std::move(name));
  }
  if (ec) out.failure = what + " " + inQuotes(folder) + " cannot be read: " + reason(ec) + ".";
  return out;
}

}  // namespace

bool isMediaName(std::string_view fileName) {
  size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string ext(fileName.substr(dot));
  // The entries are ASCII, so lower-casing ASCII letters is all that can matter.
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const std::string& entry : extensionEntries())
    if (ext == entry) return true;
  return false;
}

std::string baseName(std::string_view fileName) {
  size_t dot = fileName.rfind('.');
  return std::string(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
}

Catalogue::Catalogue(std::string programFolder) : folder_(std::move(programFolder)) {}

Outcome<std::vector<std::string>> Catalogue::listChapters() const {
  return listFolder(folder_, "The program folder", [](const fs::directory_entry& e, const std::string&) {
    std::error_code ec;
    return e.is_directory(ec);
  });
}

Outcome<std::string> Catalogue::readMeText() const {
  std::string path = join(folder_, "readMe1st.txt");
  std::error_code ec;
  fs::file_status st = fs::status(fs::path(path), ec);
  if (st.type() == fs::file_type::not_found)
    return {{}, "The read-me file " + inQuotes(path) + " was not found."};
  if (ec) return {{}, "The read-me file " + inQuotes(path) + " cannot be read: " + reason(ec) + "."};
  if (st.type() != fs::file_type::regular)
    return {{}, "The read-me file " + inQuotes(path) + " is not a plain file."};
  return readWhole(path, "The read-me file");
}

Outcome<std::vector<std::string>> Catalogue::listMediaFiles(const std::string& chapter) const {
  return listFolder(join(folder_, chapter), "The chapter folder",
                    [](const fs::directory_entry& e, const std::string& name) {
                      std::error_code ec;
                      return isMediaName(name) && e.is_regular_file(ec);
                    });
}

std::string Catalogue::descriptionPath(const std::string& chapter, const std::string& fileName) const {
  return join(join(folder_, chapter), "Desc_" + baseName(fileName) + ".txt");
}

Outcome<std::string> Catalogue::descriptionText(const std::string& chapter,
                                                const std::string& fileName) const {
  std::string path = descriptionPath(chapter, fileName);
  std::error_code ec;
  // Only a plain file is a description: a folder, a dangling link or a pipe
  // of that name counts as absent.
  if (!fs::is_regular_file(fs::path(path), ec)) return {};
  return readWhole(path, "The description");
}

std::string Catalogue::mediaPath(const std::string& chapter, const std::string& fileName) const {
  return join(join(folder_, chapter), fileName);
}

}  // namespace chapterview
