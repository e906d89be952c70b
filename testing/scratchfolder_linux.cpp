#include "scratchfolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace suitetest {
namespace {

// Below the folder `parentFd`: entry `name` and everything in it. File
// descriptors, not paths, so the depth of the tree and the bytes of its
// names do not matter, and a link is never taken for what it points to.
bool removeAt(int parentFd, const char* name) {
  struct stat st {};
  if (fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISDIR(st.st_mode)) return unlinkat(parentFd, name, 0) == 0;
  // A folder without read, write or search rights can be neither listed nor emptied.
  fchmodat(parentFd, name, S_IRWXU, 0);
  const int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return false;
  }
  std::vector<std::string> entries;
  while (const dirent* e = readdir(dir)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") entries.push_back(n);
  }
  bool ok = true;
  for (const std::string& n : entries) ok = removeAt(dirfd(dir), n.c_str()) && ok;
  closedir(dir);
  return unlinkat(parentFd, name, AT_REMOVEDIR) == 0 && ok;
}

}  // namespace

bool removeTree(const std::filesystem::path& path) {
  if (path.empty()) return true;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return true;  // nothing there
  return removeAt(AT_FDCWD, path.c_str());
}

std::filesystem::path makeScratchFolder(const std::string& prefix, ScratchFolder::Place place) {
  std::error_code ec;
  std::filesystem::path base =
      place == ScratchFolder::Place::ShortPath ? "/tmp" : std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string name = (base / (prefix + "-XXXXXX")).native();
  if (!mkdtemp(name.data())) return {};
  return name;
}

}  // namespace suitetest
