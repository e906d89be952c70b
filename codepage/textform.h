#pragma once
// Which way a text file's bytes are taken. Files are Windows-1252 bytes, but
// an author's Linux editor saves UTF-8: a file is read as UTF-8 when it
// starts with a byte-order mark, or when it is valid UTF-8 with at least one
// multi-byte character and every character has a code-page byte. Anything
// else reads as code-page bytes, so a stored Windows-1252 file reads exactly
// as before. Both classes work chunk by chunk, so a file of any size is
// judged and decoded in bounded memory.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "codepage.h"

namespace codepage {

enum class TextForm { CodePage, Utf8, Utf8Marked };

inline constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

// What a UTF-8 character outside the code page shows as, as Windows puts it
// when it converts such text to its single-byte code page.
inline constexpr char missingCharacter = '?';

// Judges a file from its bytes in file order. A reader may start it part-way
// through a file, after nothing but ASCII (which reads the same both ways),
// telling it that it is not at the start, where the mark would be.
class FormSniffer {
 public:
  explicit FormSniffer(bool atStart = true) : seen_(atStart ? 0 : utf8Mark.size() + 1) {}
  void feed(std::string_view chunk);
  // Whether the rest of the file can no longer change the form.
  bool decided() const { return marked_ || broken_ || outside_; }
  // The form of everything fed so far, taken as the whole file.
  TextForm form() const;
  // The same for a text that is only shown, never typed (read-me,
  // description): valid UTF-8 reads as UTF-8 whatever its characters, since
  // none of them has to match a key of the code page.
  TextForm shownForm() const;

  bool marked() const { return marked_; }
  // Valid UTF-8 up to here (a sequence cut off at the end is not).
  bool validUtf8() const { return !broken_ && need_ == 0; }
  bool multiByte() const { return multiByte_; }
  // A valid UTF-8 character that the code page has no byte for.
  bool outsideCodePage() const { return outside_; }
  // Nothing but ASCII so far: both ways read the same.
  bool ascii() const { return !marked_ && !broken_ && !multiByte_ && need_ == 0; }

 private:
  void put(unsigned char b);

  std::size_t seen_ = 0;  // bytes fed, up to the mark's length
  bool marked_ = false, broken_ = false, multiByte_ = false, outside_ = false;
  char32_t ch_ = 0;
  int need_ = 0;                         // continuation bytes still due
  unsigned char lo_ = 0x80, hi_ = 0xBF;  // allowed range of the next continuation byte
};

// Turns UTF-8 into code-page bytes one byte at a time. A character the code
// page lacks, and a broken sequence, become missingCharacter.
class Utf8Decoder {
 public:
  // Calls out(char) for each code-page byte this byte completes.
  template <class Out>
  void put(unsigned char b, Out&& out) {
    if (need_ > 0) {
      if (b >= lo_ && b <= hi_) {
        ch_ = (ch_ << 6) | (b & 0x3F);
        lo_ = 0x80;
        hi_ = 0xBF;
        if (--need_ == 0) out(byteOf(ch_));
        return;
      }
      need_ = 0;
      out(missingCharacter);
    }
    if (b < 0x80) return out(static_cast<char>(b));
    if (!start(b)) out(missingCharacter);
  }
  // At a line end or the end of the file: a sequence left open is broken.
  template <class Out>
  void flush(Out&& out) {
    if (need_ > 0) out(missingCharacter);
    need_ = 0;
  }
  // Drops a sequence left open, for text that is skipped.
  void reset() { need_ = 0; }

 private:
  bool start(unsigned char b);
  static char byteOf(char32_t ch) {
    const int b = fromUnicode(ch);
    return b < 0 ? missingCharacter : static_cast<char>(b);
  }

  char32_t ch_ = 0;
  int need_ = 0;
  unsigned char lo_ = 0x80, hi_ = 0xBF;
};

// The bytes without a UTF-8 sequence left open at their end: a text read
// only in part may end inside a character.
std::string_view withoutOpenSequence(std::string_view bytes);

// Whether every byte is ASCII, eight at a time.
bool isAscii(std::string_view bytes);

// The whole file fed to a sniffer, or nothing when it cannot be read.
std::optional<FormSniffer> sniffFile(const std::string& path);

// The shell line that converts a UTF-8 file to the code page, characters the
// page lacks approximated, for authors whose file holds such characters.
std::string iconvLine(std::string_view fileName);

}  // namespace codepage
