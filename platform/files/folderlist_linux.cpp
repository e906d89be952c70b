#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "folderlist.h"

namespace files {

std::vector<FolderEntry> listFolder(const std::string& folder, std::error_code& ec) {
  ec.clear();
  std::vector<FolderEntry> out;
  struct Closer {
    void operator()(DIR* d) const { ::closedir(d); }
  };
  std::unique_ptr<DIR, Closer> d(::opendir(folder.c_str()));
  if (!d) {
    ec = {errno, std::generic_category()};
    return out;
  }
  const int dfd = ::dirfd(d.get());
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(d.get());
    if (!e) {
      if (errno != 0) ec = {errno, std::generic_category()};
      break;
    }
    const std::string_view name(e->d_name);
    if (name == "." || name == "..") continue;
    FolderEntry entry{std::string(name), Kind::Other};
    if (e->d_type == DT_REG) {
      entry.kind = Kind::File;
    } else if (e->d_type == DT_DIR) {
      entry.kind = Kind::Folder;
    } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      // A link counts as what it names; some file systems give no kinds at all.
      struct stat st {};
      if (::fstatat(dfd, e->d_name, &st, 0) == 0)
        entry.kind = S_ISREG(st.st_mode) ? Kind::File : S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
    }
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace files
