#include "lessonfiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "codepage.h"

namespace keyloft {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string reasonFromErrno(int error) {
  if (error == ENOENT) return "it does not exist";
  return std::string("it cannot be read (") + std::strerror(error) + ")";
}

}  // namespace

std::optional<std::string> readLines(const std::filesystem::path& file, const LineSink& onLine,
                                     std::size_t lineLimit) {
  std::error_code ec;
  // A folder opens without error on some systems; only reading it fails.
  if (std::filesystem::is_directory(file, ec)) return "it cannot be read (it is a folder)";
  // A pipe or a device would block the start-up or never end: only plain files are read.
  if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec))
    return "it cannot be read (it is not a plain file)";
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.c_str(), "rb"));
  if (!f) return reasonFromErrno(errno != 0 ? errno : EIO);

  std::string line;
  bool afterCr = false;
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), f.get());
    for (std::size_t i = 0; i < got; ++i) {
      const char c = buffer[i];
      if (afterCr) {
        afterCr = false;
        if (c == '\n') continue;  // the LF of a CR LF pair
      }
      if (c == '\r' || c == '\n') {
        afterCr = c == '\r';
        if (!onLine(line, false)) return std::nullopt;
        line.clear();
        continue;
      }
      line.push_back(c);
      if (line.size() > lineLimit) {
        onLine(line, true);
        return std::nullopt;
      }
    }
    if (got < buffer.size()) {
      if (std::ferror(f.get())) return reasonFromErrno(errno != 0 ? errno : EIO);
      break;
    }
  }
  if (!line.empty()) onLine(line, false);
  return std::nullopt;
}

Refusal fileRefusal(std::string_view whatFile, const std::filesystem::path& file, std::string_view reason) {
  std::string text = "Cannot open the ";
  text.append(whatFile);
  text.append(" file ");
  text.append(codepage::utf8OrReplaced(file.string()));
  text.append(": ");
  text.append(reason);
  text.append(".");
  return Refusal{text, MessageIcon::Stop};
}

namespace {
std::optional<Refusal> loadAll(std::vector<std::string>& table, std::string_view whatFile,
                               const std::filesystem::path& file) {
  auto failed = readLines(file, [&](std::string_view line, bool) {
    table.emplace_back(line);
    return true;
  });
  if (failed) return fileRefusal(whatFile, file, *failed);
  return std::nullopt;
}
}  // namespace

std::optional<Refusal> loadFlashLines(LessonTables& tables, const std::filesystem::path& file) {
  return loadAll(tables.flashLines, "flash", file);
}

std::optional<Refusal> loadEndingFlashLines(LessonTables& tables, const std::filesystem::path& file) {
  return loadAll(tables.endingFlashLines, "ending flash", file);
}

}  // namespace keyloft
