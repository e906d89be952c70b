#pragma once
// keyloft-make's work: any text becomes a lesson Keyloft takes and
// keyloft-check passes without a word. The text is read in one pass, in
// pieces of any size, so memory stays the same for a page or a gigabyte:
// UTF-8 where the bytes form it, Windows-1252 where they do not; the
// characters a word processor puts in for keyboard ones (curly quotes,
// dashes, the ellipsis, no-break spaces) become those keys; a character the
// code page cannot hold is dropped and reported with its line. Words are
// wrapped into rows of at most 39 characters, a word longer than a row is
// cut, and a paragraph (lines up to an empty one) flows as one.
//
// A lesson holds at most 101 rows: a longer text gives its first 101 and
// says how many more it had, since Keyloft reads one lesson per folder and a
// student works through a text a lesson at a time.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keyloft {

struct MakerNote {
  int line = 0;      // of the input; 0 for the text as a whole
  std::string text;  // UTF-8
};

struct LessonDraft {
  std::vector<std::string> rows;  // code-page bytes, 1 to 39 each
  std::vector<MakerNote> notes;
  std::size_t rowsLeftOut = 0;  // past the 101 a lesson holds
  std::size_t dropped = 0;      // characters dropped, reported or not
};

class LessonMaker {
 public:
  // Past this many, dropped characters are counted and not reported one by one.
  static constexpr std::size_t maxReported = 100;

  void feed(std::string_view bytes);
  LessonDraft finish();

 private:
  void decoded(char32_t c);
  void keyByte(unsigned char b);
  void endWord();
  void endRow();
  void lineEnd();
  void drop(char32_t c);
  void flushCarry();

  LessonDraft draft_;
  std::string carry_;     // the start of a UTF-8 sequence cut by a piece's end
  bool started_ = false;  // past a byte-order mark, if any
  bool lastWasCr_ = false;
  int line_ = 1;
  bool lineHasText_ = false;
  std::string word_, row_;
};

// Whether a lesson row may hold this byte without a word from keyloft-check:
// a printable character with a key of its own (the space among them), not a
// control nor a typographic character a word processor puts in for a key.
bool rowByteClean(unsigned char b);

// A text from the command line or a file name in the code page, with the
// same replacements and anything else left out.
std::string toLessonText(std::string_view utf8OrCodePage);

// The five files' contents for the rows and title (code-page bytes, CR LF).
struct LessonFiles {
  std::string title, guide, lesson, flash, endingFlash;
};
LessonFiles lessonFiles(const std::vector<std::string>& rows, const std::string& title);

// The guide text for a code-page byte: finger and hand on the standard
// keyboard, or how to type a character it has no key for.
std::string guideLine(unsigned char byte);

// Writes the five files into `folder`, made if missing. Refuses, with a
// sentence, a folder that holds anything unless `force`; then only the five
// files are replaced.
std::optional<std::string> writeLessonFolder(const std::string& folder, const LessonFiles& files, bool force);

}  // namespace keyloft
