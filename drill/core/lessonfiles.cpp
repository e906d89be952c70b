#include "lessonfiles.h"

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "codepage.h"
#include "file.h"
#include "paths.h"

namespace keyloft {

namespace {

std::string reasonFrom(std::error_code ec) {
  if (ec == std::errc::no_such_file_or_directory) return "it does not exist";
  return "it cannot be read (" + ec.message() + ")";
}

}  // namespace

namespace {

constexpr std::size_t chunkSize = 1 << 20;

// Splits decoded characters into lines and hands each over.
class LineSplitter {
 public:
  LineSplitter(const LineSink& onLine, std::size_t limit, LongLines longLines)
      : onLine_(onLine), limit_(limit), longLines_(longLines) {}

  bool stopped() const { return stopped_; }
  // Inside a long line whose rest is skipped unread.
  bool skipping() const { return skipping_; }

  void character(char c) {
    line_.push_back(c);
    if (line_.size() <= limit_) return;
    if (longLines_ == LongLines::Stop) {
      onLine_(line_, true);
      stopped_ = true;
      return;
    }
    line_.resize(limit_);
    skipping_ = true;
  }
  void lineEnd() {
    if (!onLine_(line_, skipping_)) stopped_ = true;
    line_.clear();
    skipping_ = false;
  }
  void fileEnd() {
    if (!line_.empty() || skipping_) lineEnd();
  }

 private:
  const LineSink& onLine_;
  std::size_t limit_;
  LongLines longLines_;
  std::string line_;
  bool stopped_ = false, skipping_ = false;
};

const char* findLineEnd(const char* from, const char* to) {
  const auto n = static_cast<std::size_t>(to - from);
  const void* lf = std::memchr(from, '\n', n);
  const void* cr =
      std::memchr(from, '\r', lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - from) : n);
  return static_cast<const char*>(cr ? cr : lf);
}

}  // namespace

std::optional<std::string> readLines(const std::string& file, const LineSink& onLine, std::size_t lineLimit,
                                     LongLines longLines, codepage::TextForm* form) {
  std::error_code ec;
  // Opening never waits: a pipe or a device in the file's place is seen for
  // what it is and refused, since it would block the start-up or never end.
  const files::File f = files::File::open(file, files::File::Mode::Read, ec);
  if (!f) return reasonFrom(ec);
  const files::FileInfo info = f.info(ec);
  if (ec) return reasonFrom(ec);
  if (info.kind == files::Kind::Folder) return "it cannot be read (it is a folder)";
  if (info.kind != files::Kind::File) return "it cannot be read (it is not a plain file)";
  // A small file needs no large buffer: most of the five are a few KiB.
  std::vector<char> buffer(
      static_cast<std::size_t>(std::clamp<std::uint64_t>(info.size + 1, 4096, chunkSize)));
  std::uint64_t readAt = 0;  // where the next chunk starts
  const auto readChunk = [&](std::vector<char>& into, std::size_t& got) -> std::optional<std::string> {
    got = f.readAt(into.data(), into.size(), readAt, ec);
    readAt += got;
    if (ec) return reasonFrom(ec);
    return std::nullopt;
  };

  // ASCII reads the same both ways, so the form is judged only at the first
  // byte that is not: from there to the end of the file (or until the rest
  // cannot matter), after which reading goes on where it was. A file that is
  // ASCII as far as it is read costs one pass.
  std::optional<codepage::TextForm> textForm;
  std::uint64_t chunkStart = 0;
  std::size_t got = 0;
  const auto judgeFrom = [&](const char* from) -> std::optional<std::string> {
    const std::uint64_t at = chunkStart + static_cast<std::uint64_t>(from - buffer.data());
    codepage::FormSniffer sniffer(at == 0);
    sniffer.feed(std::string_view(from, static_cast<std::size_t>(buffer.data() + got - from)));
    if (!sniffer.decided() && got == buffer.size()) {
      std::vector<char> ahead(buffer.size());
      for (std::size_t n = ahead.size(); n == ahead.size() && !sniffer.decided();) {
        if (auto failed = readChunk(ahead, n)) return failed;
        sniffer.feed(std::string_view(ahead.data(), n));
      }
      readAt = chunkStart + got;
    }
    textForm = sniffer.form();
    if (form) *form = *textForm;
    return std::nullopt;
  };

  LineSplitter lines(onLine, lineLimit, longLines);
  codepage::Utf8Decoder decoder;
  const auto put = [&](char c) { lines.character(c); };
  bool afterCr = false;
  for (got = buffer.size(); got == buffer.size(); chunkStart += got) {
    if (auto failed = readChunk(buffer, got)) return failed;
    const char* at = buffer.data();
    const char* const end = buffer.data() + got;
    while (at < end) {
      if (lines.skipping()) {
        // CR and LF never occur inside a UTF-8 sequence, so the rest of a
        // long line is passed over without decoding it.
        const char* lineEnd = findLineEnd(at, end);
        const char* const stop = lineEnd ? lineEnd : end;
        if (!textForm && !codepage::isAscii(std::string_view(at, static_cast<std::size_t>(stop - at))))
          if (auto failed = judgeFrom(at)) return failed;
        at = stop;
        if (!lineEnd) break;
        decoder.reset();
      }
      const char c = *at;
      if (!textForm && static_cast<unsigned char>(c) >= 0x80) {
        if (auto failed = judgeFrom(at)) return failed;
        // Only a mark at the very start makes this form, so it lies here.
        if (*textForm == codepage::TextForm::Utf8Marked) at += codepage::utf8Mark.size();
        continue;
      }
      ++at;
      if (afterCr) {
        afterCr = false;
        if (c == '\n') continue;  // the LF of a CR LF pair
      }
      const bool utf8 = textForm && *textForm != codepage::TextForm::CodePage;
      if (c == '\r' || c == '\n') {
        afterCr = c == '\r';
        if (utf8) decoder.flush(put);
        if (!lines.stopped()) lines.lineEnd();
      } else if (utf8) {
        decoder.put(static_cast<unsigned char>(c), put);
      } else {
        lines.character(c);
      }
      if (lines.stopped()) return std::nullopt;
    }
  }
  if (!lines.skipping()) decoder.flush(put);
  if (!lines.stopped()) lines.fileEnd();
  if (!textForm && form) *form = codepage::TextForm::CodePage;
  return std::nullopt;
}

std::string lessonFolderNamed(const std::string& named) {
  const auto there = [&](const char* name) {
    std::error_code ec;
    return std::filesystem::exists(
        std::filesystem::symlink_status(files::toPath(files::join(named, name)), ec));
  };
  if (!there("ex.txt") && (there("tt") || there("Keyloft") || there("Keyloft.exe")))
    return files::join(named, "tt");
  return named;
}

Refusal fileRefusal(std::string_view whatFile, const std::string& file, std::string_view reason) {
  std::string text = "Cannot open the ";
  text.append(whatFile);
  text.append(" file ");
  text.append(codepage::utf8OrReplaced(file));
  text.append(": ");
  text.append(reason);
  text.append(".");
  return Refusal{text, MessageIcon::Stop};
}

namespace {
std::optional<Refusal> loadShown(std::vector<std::string>& table, std::size_t shown,
                                 std::string_view whatFile, const std::string& file) {
  // The message board shows 70 cells of a line and the cycle `shown` lines;
  // no more is kept, and nothing after them is read.
  auto failed = readLines(
      file,
      [&](std::string_view line, bool) {
        table.emplace_back(line);
        return table.size() < shown;
      },
      messageBoardCells, LongLines::Cut);
  if (failed) return fileRefusal(whatFile, file, *failed);
  return std::nullopt;
}
}  // namespace

std::optional<Refusal> loadFlashLines(LessonTables& tables, const std::string& file) {
  return loadShown(tables.flashLines, flashCycleLines, "flash", file);
}

std::optional<Refusal> loadEndingFlashLines(LessonTables& tables, const std::string& file) {
  return loadShown(tables.endingFlashLines, endingFlashCycleLines, "ending flash", file);
}

}  // namespace keyloft
