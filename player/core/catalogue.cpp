#include "catalogue.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>
#include <optional>
#include <system_error>

#include "file.h"
#include "fileinfo.h"
#include "folderindex.h"
#include "folderlist.h"
#include "nameorder.h"
#include "paths.h"

namespace chapterview {
namespace {

// Plain joining with one separator: a program folder at the root of a tree
// already ends in one. Never a path's operator/, which would let a name that
// looks absolute replace the folder.
using files::join;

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

// Reads a plain file's bytes up to shownTextLimit. The caller has checked
// that it is a regular file, and opening never waits, so a pipe or device
// put in its place meanwhile cannot block us.
Outcome<std::string> readShown(const std::string& path, const std::string& what) {
  Outcome<std::string> out;
  std::error_code ec;
  const files::File f = files::File::open(path, files::File::Mode::Read, ec);
  if (f && f.info(ec).kind != files::Kind::File && !ec)
    ec = std::make_error_code(std::errc::invalid_argument);
  if (!f || ec) {
    out.failure = what + " " + inQuotes(path) + " cannot be read: " + reason(ec) + ".";
    return out;
  }
  // One byte past the limit tells whether more follows.
  char buf[65536];
  while (out.value.size() <= shownTextLimit) {
    const std::size_t n =
        f.readAt(buf, std::min(sizeof buf, shownTextLimit + 1 - out.value.size()), out.value.size(), ec);
    if (n == 0) break;
    out.value.append(buf, n);
  }
  out.cut = out.value.size() > shownTextLimit;
  if (out.cut) out.value.resize(shownTextLimit);
  if (ec) {
    out.value.clear();
    out.cut = false;
    out.failure = what + " " + inQuotes(path) + " cannot be read: " + reason(ec) + ".";
  }
  return out;
}

// The subfolders or the media files of one folder, in enumeration order.
// The kind of each comes with the listing itself; only links and file
// systems that do not report kinds cost a status call, which follows the
// link, so a dangling one is neither kind.
// all: when given, every name of the folder goes there too.
template <class Keep>
Outcome<std::vector<std::string>> listFolder(const std::string& folder, const std::string& what, Keep keep,
                                             std::vector<std::string>* all = nullptr) {
  Outcome<std::vector<std::string>> out;
  std::error_code ec;
  std::vector<files::FolderEntry> entries = files::listFolder(folder, ec);
  if (ec) out.failure = what + " " + inQuotes(folder) + " cannot be read: " + reason(ec) + ".";
  for (files::FolderEntry& e : entries) {
    if (keep(e)) out.value.push_back(e.name);
    if (all) all->push_back(std::move(e.name));
  }
  return out;
}

bool isPlainFile(const std::string& path) {
  return files::fileInfo(path).kind == files::Kind::File;
}

std::optional<FolderStamp> folderStamp(const std::string& folder) {
  const files::FileInfo info = files::fileInfo(folder);
  if (info.kind != files::Kind::Folder) return std::nullopt;
  return FolderStamp{info.id.device, info.id.index, info.mtimeNs};
}

// On the clock the file system stamps with.
std::int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The indexes of the folders names were last looked up in: the chapter in
// the list and the program folder. Each is made from a listing (the chapter
// choice's own, when there is one) and used while the folder's stamp holds.
class IndexCache {
 public:
  void remember(const std::string& folder, FolderStamp stamp, std::int64_t readNs,
                std::vector<std::string> names) {
    std::lock_guard lock(mutex_);
    slotFor(folder) = Slot{folder, stamp, stampTooRecent(stamp, readNs), true, FolderIndex(std::move(names))};
  }

  // The exact name too comes from the index: looking a name up in the
  // folder itself costs the file system a search of the whole folder when
  // the name is not there, as for most items' subtitles.
  std::string find(const std::string& folder, const std::string& name) {
    const auto stamp = folderStamp(folder);
    if (!stamp) return {};
    std::lock_guard lock(mutex_);
    Slot* s = known(folder);
    bool fresh = false;
    if (!s || s->stamp != *stamp) {
      s = &read(folder, *stamp);
      fresh = true;
    }
    for (;;) {
      // A folder that lets its files be opened but not listed: the exact
      // name is all there is to try.
      if (!s->listed) {
        std::string exact = join(folder, name);
        return isPlainFile(exact) ? exact : std::string();
      }
      std::vector<std::string> candidates = s->index.matches(name);
      std::stable_partition(candidates.begin(), candidates.end(),
                            [&](const std::string& c) { return c == name; });
      for (const std::string& candidate : candidates)
        if (std::string path = join(folder, candidate); isPlainFile(path)) return path;
      // A miss is the truth unless the folder may have changed unseen.
      if (fresh || !s->unsure) return {};
      s = &read(folder, *stamp);
      fresh = true;
    }
  }

 private:
  struct Slot {
    std::string folder;
    FolderStamp stamp;
    bool unsure = false;  // read too soon after a change to vouch for a miss
    bool listed = false;  // the folder could be read whole
    FolderIndex index;
  };

  Slot* known(const std::string& folder) {
    for (Slot& s : slots_)
      if (s.folder == folder) return &s;
    return nullptr;
  }
  // The folder's slot, else the one used longest ago.
  Slot& slotFor(const std::string& folder) {
    if (Slot* s = known(folder)) return *s;
    std::swap(slots_[0], slots_[1]);
    return slots_[0];
  }
  Slot& read(const std::string& folder, FolderStamp stamp) {
    const std::int64_t at = nowNs();
    std::vector<std::string> names;
    const bool listed = listFolder(
                            folder, {}, [](const files::FolderEntry&) { return false; }, &names)
                            .ok();
    Slot& s = slotFor(folder);
    s = Slot{folder, stamp, stampTooRecent(stamp, at), listed, FolderIndex(std::move(names))};
    return s;
  }

  std::mutex mutex_;
  std::array<Slot, 2> slots_;
};

IndexCache& indexes() {
  static IndexCache cache;
  return cache;
}

}  // namespace

std::string findPlainFile(const std::string& folder, const std::string& name) {
  return indexes().find(folder, name);
}

bool isMediaName(std::string_view fileName) {
  size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string_view ext = fileName.substr(dot);
  // No entry is longer than this; a longer extension cannot match.
  constexpr size_t longest = 8;
  if (ext.size() > longest) return false;
  char lower[longest];
  // The entries are ASCII, so lower-casing ASCII letters is all that can matter.
  for (size_t i = 0; i < ext.size(); ++i)
    lower[i] = ext[i] >= 'A' && ext[i] <= 'Z' ? static_cast<char>(ext[i] - 'A' + 'a') : ext[i];
  std::string_view lowered(lower, ext.size());
  for (const std::string& entry : extensionEntries())
    if (lowered == entry) return true;
  return false;
}

std::string baseName(std::string_view fileName) {
  size_t dot = fileName.rfind('.');
  return std::string(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
}

Catalogue::Catalogue(std::string programFolder) : folder_(std::move(programFolder)) {}

Outcome<std::vector<std::string>> Catalogue::listChapters() const {
  auto out = listFolder(folder_, "The program folder",
                        [](const files::FolderEntry& e) { return e.kind == files::Kind::Folder; });
  sortAsListed(out.value);
  return out;
}

Outcome<std::string> Catalogue::readMeText() const {
  std::string path = findPlainFile(folder_, "readMe1st.txt");
  if (path.empty()) path = join(folder_, "readMe1st.txt");
  std::error_code ec;
  const files::FileInfo info = files::fileInfo(path, ec);
  if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
    return {{}, "The read-me file " + inQuotes(path) + " was not found."};
  if (ec) return {{}, "The read-me file " + inQuotes(path) + " cannot be read: " + reason(ec) + "."};
  if (info.kind != files::Kind::File)
    return {{}, "The read-me file " + inQuotes(path) + " is not a plain file."};
  return readShown(path, "The read-me file");
}

// The listing also indexes the chapter's names, for the descriptions and
// subtitles its items look up: the folder is read once per choice.
Outcome<std::vector<std::string>> Catalogue::listMediaFiles(const std::string& chapter) const {
  const std::string folder = join(folder_, chapter);
  const auto stamp = folderStamp(folder);
  const std::int64_t at = nowNs();
  std::vector<std::string> all;
  auto out = listFolder(
      folder, "The chapter folder",
      [](const files::FolderEntry& e) { return e.kind == files::Kind::File && isMediaName(e.name); }, &all);
  if (stamp && out.ok()) indexes().remember(folder, *stamp, at, std::move(all));
  sortAsListed(out.value);
  return out;
}

std::string Catalogue::descriptionPath(const std::string& chapter, const std::string& fileName) const {
  const std::string folder = join(folder_, chapter);
  const std::string name = "Desc_" + baseName(fileName) + ".txt";
  std::string found = findPlainFile(folder, name);
  return found.empty() ? join(folder, name) : found;
}

Outcome<std::string> Catalogue::descriptionText(const std::string& chapter,
                                                const std::string& fileName) const {
  // Only a plain file is a description: a folder, a dangling link or a pipe
  // of that name counts as absent.
  std::string path = findPlainFile(join(folder_, chapter), "Desc_" + baseName(fileName) + ".txt");
  if (path.empty()) return {};
  return readShown(path, "The description");
}

std::string Catalogue::documentPath(const std::string& fileName) const {
  return findPlainFile(folder_, fileName);
}

std::string Catalogue::mediaPath(const std::string& chapter, const std::string& fileName) const {
  return join(join(folder_, chapter), fileName);
}

}  // namespace chapterview
