#include "replace.h"

#include <atomic>
#include <chrono>
#include <random>

namespace files {

// The name is new by exclusive creation alone; the process's own random
// start and a counter only keep tries from colliding, so no system call is
// needed for it and both systems share this.
File createBeside(const std::string& target, std::string& name, std::error_code& ec) {
  static const unsigned process = std::random_device{}();
  static std::atomic<unsigned> serial{0};
  const auto stamp =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + ".new" + std::to_string(process) + "-" + std::to_string(serial++) + "-" +
           std::to_string(stamp % 100000);
    File f = File::open(name, File::Mode::CreateNew, ec);
    if (f || ec != std::errc::file_exists) return f;
  }
  return {};
}

}  // namespace files
