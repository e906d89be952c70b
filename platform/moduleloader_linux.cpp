#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "moduleloader.h"

namespace modules {

namespace {

// The loader maps every loadable segment straight from the file, so one that
// reaches past a file cut short (a broken copy, a disc full while unpacking)
// faults at the first touch of the missing pages and kills the program
// instead of failing to open. The headers say how far the file must go.
std::optional<std::string> cutShort(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;  // dlopen says why
  struct stat st {};
  ElfW(Ehdr) head{};
  std::optional<std::string> why;
  const auto need = [&](std::uint64_t end) {
    if (!why && end > static_cast<std::uint64_t>(st.st_size))
      why = file.native() + ": the file is cut short (" + std::to_string(st.st_size) +
            " bytes, its headers need " + std::to_string(end) + ")";
  };
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  const auto got = ::pread(fd, &head, sizeof head, 0);
  if (got >= static_cast<ssize_t>(SELFMAG) && std::memcmp(head.e_ident, ELFMAG, SELFMAG) == 0) {
    need(sizeof head);
    // Another class or a header of another size is dlopen's to refuse.
    if (!why && head.e_ident[EI_CLASS] == ELFCLASS64 && head.e_phentsize == sizeof(ElfW(Phdr))) {
      const std::uint64_t tableEnd = head.e_phoff + std::uint64_t{head.e_phnum} * sizeof(ElfW(Phdr));
      need(tableEnd < head.e_phoff ? UINT64_MAX : tableEnd);
      std::vector<ElfW(Phdr)> table(why ? 0 : head.e_phnum);
      const auto bytes = static_cast<ssize_t>(table.size() * sizeof(ElfW(Phdr)));
      if (!why && ::pread(fd, table.data(), static_cast<std::size_t>(bytes),
                          static_cast<off_t>(head.e_phoff)) != bytes)
        why = file.native() + ": its program headers cannot be read";
      for (std::size_t i = 0; !why && i < table.size(); ++i) {
        if (table[i].p_type != PT_LOAD) continue;
        const std::uint64_t end = table[i].p_offset + table[i].p_filesz;
        need(end < table[i].p_offset ? UINT64_MAX : end);
      }
    }
  }
  ::close(fd);
  return why;
}

}  // namespace

void* ModuleLoader::open() {
  const std::lock_guard<std::mutex> hold(lock_);
  if (entry_) return entry_;
  const std::filesystem::path file = fileLocked();
  // By its native bytes: the program's folder may have a name that is not text.
  // Symbols bound now, so a module that does not fit fails here, not in use.
  if (auto why = cutShort(file)) {
    complain(*why);
    return nullptr;
  }
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    complain(why ? why : file.native());
    return nullptr;
  }
  void* entry = dlsym(handle, entrySymbol_);
  if (!entry) {
    // Left open, as an opened module is (see the header).
    complain(file.native() + ": not the " + what_ + " module (no " + entrySymbol_ + ")");
    return nullptr;
  }
  entry_ = entry;
  problem_.clear();
  return entry_;
}

}  // namespace modules
