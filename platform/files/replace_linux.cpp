/*
 * Puts finished files in place with rename, which moves a name in one step within a file system.
 * writeWhole fills and syncs a file from createBeside, sets its mode and renames it; replaceFile
 * takes a file its caller has already written. A failed system call's errno goes into ec.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "paths.h"
#include "replace.h"

namespace files {

bool replaceFile(const std::string& fresh, const std::string& target, std::error_code& ec) {
  ec.clear();
  struct stat st {};
  // With no target yet, stat fails and the fresh file keeps the mode it was created with.
  if (::stat(target.c_str(), &st) == 0) ::chmod(fresh.c_str(), st.st_mode & 07777);
  if (::rename(fresh.c_str(), target.c_str()) == 0) return true;
  ec = {errno, std::generic_category()};
  return false;
}

namespace {

// The process's umask, read without changing it (umask() sets as it reads,
// which other threads would see).
mode_t currentUmask() {
  std::FILE* status = std::fopen("/proc/self/status", "re");
  // Stays 022 when the status file cannot be opened or has no Umask line; a new file then gets
  // 0644.
  unsigned mask = 022;
  if (status) {
    char line[256];
    while (std::fgets(line, sizeof line, status))
      if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
    std::fclose(status);
  }
  return static_cast<mode_t>(mask);
}

}  // namespace

bool writeWhole(const std::string& target, std::string_view bytes, std::error_code& ec) {
  std::string fresh;
  File f = createBeside(target, fresh, ec);
  if (!f) return false;
  std::size_t written = 0;
  bool ok = f.write(bytes, written, ec) && f.sync(ec);
  f.close();
  if (ok) {
    // lstat: a link's target is not ours to copy from.
    struct stat st {};
    const mode_t mode = ::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)
                            ? st.st_mode & 07777
                            : static_cast<mode_t>(0666 & ~currentUmask());
    // A failed chmod skips the rename, so errno below belongs to the call that failed.
    ok = ::chmod(fresh.c_str(), mode) == 0 && ::rename(fresh.c_str(), target.c_str()) == 0;
    if (!ok) ec = {errno, std::generic_category()};
  }
  if (!ok) ::unlink(fresh.c_str());
  return ok;
}

bool removeFile(const std::string& path, std::error_code& ec) {
  ec.clear();
  if (::unlink(path.c_str()) == 0) return true;
  ec = {errno, std::generic_category()};
  return false;
}

}  // namespace files
