#include <sys/stat.h>

#include <cerrno>

#include "fileinfo.h"
#include "statinfo_linux.h"

namespace files {

FileInfo infoFromStat(const struct stat& st) {
  FileInfo out;
  out.kind = S_ISREG(st.st_mode) ? Kind::File : S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
  out.size = static_cast<std::uint64_t>(st.st_size);
  out.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  out.id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return out;
}

FileInfo fileInfo(const std::string& path, std::error_code& ec) {
  ec.clear();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    ec = {errno, std::generic_category()};
    return {};
  }
  return infoFromStat(st);
}

}  // namespace files
