#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>

#include "paths.h"
#include "replace.h"

namespace files {

File createBeside(const std::string& target, std::string& name, std::error_code& ec) {
  static std::atomic<unsigned> serial{0};
  const auto stamp =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + ".new" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + "-" +
           std::to_string(stamp % 100000);
    File f = File::open(name, File::Mode::CreateNew, ec);
    if (f || ec != std::errc::file_exists) return f;
  }
  return {};
}

bool replaceFile(const std::string& fresh, const std::string& target, std::error_code& ec) {
  ec.clear();
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) ::chmod(fresh.c_str(), st.st_mode & 07777);
  if (::rename(fresh.c_str(), target.c_str()) == 0) return true;
  ec = {errno, std::generic_category()};
  return false;
}

bool removeFile(const std::string& path, std::error_code& ec) {
  ec.clear();
  if (::unlink(path.c_str()) == 0) return true;
  ec = {errno, std::generic_category()};
  return false;
}

bool makeFolders(const std::string& folder, std::error_code& ec) {
  ec.clear();
  std::filesystem::create_directories(toPath(folder), ec);
  return !ec;
}

}  // namespace files
