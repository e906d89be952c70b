#include "textform.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "file.h"

namespace codepage {
namespace {

// The lead byte's sequence: continuation bytes due, the bits it carries and
// the range its first continuation byte must lie in (which rules out
// overlong forms, surrogates and values past U+10FFFF). False for a byte
// that starts no sequence.
bool leadOf(unsigned char b, int& need, char32_t& ch, unsigned char& lo, unsigned char& hi) {
  lo = 0x80;
  hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1;
    ch = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2;
    ch = b & 0x0F;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3;
    ch = b & 0x07;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return false;
  }
  return true;
}

}  // namespace

void FormSniffer::feed(std::string_view chunk) {
  std::size_t i = 0;
  // The mark counts only at the very start of the file.
  while (seen_ < utf8Mark.size() && i < chunk.size()) {
    const bool matches = chunk[i] == utf8Mark[seen_];
    put(static_cast<unsigned char>(chunk[i++]));
    seen_ = matches ? seen_ + 1 : utf8Mark.size() + 1;
    if (seen_ == utf8Mark.size()) {
      // The mark is no character of the text.
      marked_ = true;
      multiByte_ = outside_ = false;
    }
  }
  // Past a broken sequence nothing can make the file UTF-8 again.
  while (i < chunk.size() && !broken_) {
    // Most text is ASCII: pass it eight bytes at a time.
    if (need_ == 0) {
      while (i + 8 <= chunk.size()) {
        std::uint64_t w;
        std::memcpy(&w, chunk.data() + i, 8);
        if (w & 0x8080808080808080u) break;
        i += 8;
      }
      if (i == chunk.size()) break;
    }
    put(static_cast<unsigned char>(chunk[i++]));
  }
}

void FormSniffer::put(unsigned char b) {
  if (need_ > 0) {
    if (b < lo_ || b > hi_) {
      broken_ = true;
      return;
    }
    ch_ = (ch_ << 6) | (b & 0x3F);
    lo_ = 0x80;
    hi_ = 0xBF;
    if (--need_ == 0) {
      multiByte_ = true;
      if (fromUnicode(ch_) < 0) outside_ = true;
    }
    return;
  }
  if (b < 0x80) return;
  if (!leadOf(b, need_, ch_, lo_, hi_)) broken_ = true;
}

TextForm FormSniffer::form() const {
  if (marked_) return TextForm::Utf8Marked;
  if (validUtf8() && multiByte_ && !outside_) return TextForm::Utf8;
  return TextForm::CodePage;
}

TextForm FormSniffer::shownForm() const {
  if (marked_) return TextForm::Utf8Marked;
  if (validUtf8() && multiByte_) return TextForm::Utf8;
  return TextForm::CodePage;
}

bool Utf8Decoder::start(unsigned char b) {
  return leadOf(b, need_, ch_, lo_, hi_);
}

std::string_view withoutOpenSequence(std::string_view bytes) {
  for (std::size_t back = 1; back <= 4 && back <= bytes.size(); ++back) {
    const auto b = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((b & 0xC0) == 0x80) continue;
    const std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return len > back ? bytes.substr(0, bytes.size() - back) : bytes;
  }
  return bytes;
}

bool isAscii(std::string_view bytes) {
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, bytes.data() + i, 8);
    if (w & 0x8080808080808080u) return false;
  }
  for (; i < bytes.size(); ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
  return true;
}

std::optional<FormSniffer> sniffFile(const std::string& path) {
  std::error_code ec;
  const files::File f = files::File::open(path, files::File::Mode::Read, ec);
  // Only a plain file has an end: a pipe or a device could be read forever.
  if (!f || f.info(ec).kind != files::Kind::File) return std::nullopt;
  FormSniffer sniffer;
  std::vector<char> buffer(1 << 20);
  std::uint64_t at = 0;
  for (std::size_t got; (got = f.readAt(buffer.data(), buffer.size(), at, ec)) > 0; at += got)
    sniffer.feed({buffer.data(), got});
  if (ec) return std::nullopt;
  return sniffer;
}

std::string iconvLine(std::string_view fileName) {
  // Quoted for the shell: a name may hold spaces or quotes.
  std::string quoted = "'";
  for (char c : fileName) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  quoted += "'";
  return "iconv -f UTF-8 -t WINDOWS-1252//TRANSLIT " + quoted + " > " + quoted.substr(0, quoted.size() - 1) +
         ".1252'";
}

}  // namespace codepage
