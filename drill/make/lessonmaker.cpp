#include "lessonmaker.h"

#include <cstdio>
#include <system_error>

#include "codepage.h"
#include "keyboardlayout.h"
#include "lessonfiles.h"
#include "paths.h"
#include "replace.h"
#include "shippedtexts.h"
#include "utf8text.h"

namespace keyloft {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t rowLimit = maxLessonLineLength;
constexpr std::size_t rowsLimit = maxLessonLines;

enum class Kind { Key, Space, Silent, Drop };

// What a character becomes: the keys that type it, a word break, nothing
// worth a word (invisible formatting), or a drop to report.
Kind classify(char32_t c, std::string& keys) {
  keys.clear();
  switch (c) {
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032:
      keys = "'";
      return Kind::Key;
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033:
      keys = "\"";
      return Kind::Key;
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212:
      keys = "-";
      return Kind::Key;
    case 0x2026:
      keys = "...";
      return Kind::Key;
    case '\t':
    case ' ':
    case 0xA0:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return Kind::Space;
    case 0xAD:    // soft hyphen
    case 0x200B:  // zero-width space, joiners, marks
    case 0x200C:
    case 0x200D:
    case 0x200E:
    case 0x200F:
    case 0x2060:
    case 0xFEFF:
      return Kind::Silent;
    default:
      break;
  }
  if (c >= 0x2000 && c <= 0x200A) return Kind::Space;
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return Kind::Drop;
  const int b = codepage::fromUnicode(c);
  if (b < 0) return Kind::Drop;
  keys = std::string(1, static_cast<char>(b));
  return Kind::Key;
}

std::string describe(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
    return std::string(code);
  std::string utf8;
  codepage::appendUtf8(utf8, c);
  return "'" + utf8 + "' (" + code + ")";
}

// Decodes the UTF-8 sequence at s[i] of length n.
char32_t decodeUtf8(std::string_view s, std::size_t i, std::size_t n) {
  const auto b = static_cast<unsigned char>(s[i]);
  char32_t c = b & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return c;
}

// The longest a UTF-8 sequence starting with this byte can be.
std::size_t sequenceLength(unsigned char b) {
  return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
}

// Keyloft takes a line that reads as valid UTF-8 for text saved as UTF-8:
// such a row (two code-page letters that happen to form a UTF-8 character)
// loses those letters, so the folder stays clear of that warning.
std::string clearOfUtf8Lookalike(std::string row, std::vector<MakerNote>* notes, int line) {
  if (!check::looksLikeUtf8(row)) return row;
  std::string out;
  for (std::size_t i = 0; i < row.size();) {
    const std::size_t n = codepage::utf8SequenceAt(row, i);
    if (n > 1) {
      if (notes)
        notes->push_back({line, "'" + codepage::toUtf8(row.substr(i, n)) +
                                    "' dropped: Keyloft would take the row for text saved as UTF-8"});
    } else {
      out += row[i];
    }
    i += n > 0 ? n : 1;
  }
  // What is left keeps one space between words and none at the ends.
  std::string tidy;
  for (char c : out) {
    if (c == ' ' && (tidy.empty() || tidy.back() == ' ')) continue;
    tidy += c;
  }
  while (!tidy.empty() && tidy.back() == ' ') tidy.pop_back();
  return tidy;
}

}  // namespace

void LessonMaker::feed(std::string_view bytes) {
  // A sequence the last piece cut off takes its continuation bytes from this
  // one; whatever breaks it makes its bytes code-page characters, as in a
  // text read whole.
  while (!carry_.empty() && !bytes.empty()) {
    const auto b = static_cast<unsigned char>(bytes[0]);
    const std::size_t want = sequenceLength(static_cast<unsigned char>(carry_[0]));
    if ((b & 0xC0) != 0x80) {
      flushCarry();
      break;
    }
    carry_ += static_cast<char>(b);
    bytes.remove_prefix(1);
    if (carry_.size() == want) {
      if (codepage::utf8SequenceAt(carry_, 0) == want) {
        decoded(decodeUtf8(carry_, 0, want));
        carry_.clear();
      } else {
        flushCarry();
      }
    }
  }
  if (!carry_.empty()) return;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (!started_) {
      started_ = true;
      if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        i = 3;
        continue;
      }
    }
    if (b < 0x80) {
      decoded(b);
      ++i;
      continue;
    }
    const std::size_t n = codepage::utf8SequenceAt(bytes, i);
    if (n > 1) {
      decoded(decodeUtf8(bytes, i, n));
      i += n;
      continue;
    }
    // A sequence the piece cuts off waits for the next piece.
    if (sequenceLength(b) > 1 && i + sequenceLength(b) > bytes.size()) {
      bool prefix = true;
      for (std::size_t k = i + 1; k < bytes.size(); ++k)
        prefix = prefix && (static_cast<unsigned char>(bytes[k]) & 0xC0) == 0x80;
      if (prefix) {
        carry_ = std::string(bytes.substr(i));
        return;
      }
    }
    decoded(codepage::toUnicode(b));
    ++i;
  }
}

void LessonMaker::decoded(char32_t c) {
  // CR LF, CR and LF each end a line.
  if (c == '\n' && lastWasCr_) {
    lastWasCr_ = false;
    return;
  }
  lastWasCr_ = c == '\r';
  if (c == '\r' || c == '\n') return lineEnd();
  // Most of any text: a plain key, which is itself.
  if (c > 0x20 && c < 0x7F) {
    keyByte(static_cast<unsigned char>(c));
    lineHasText_ = true;
    return;
  }
  std::string keys;
  switch (classify(c, keys)) {
    case Kind::Key:
      for (char k : keys) keyByte(static_cast<unsigned char>(k));
      lineHasText_ = true;
      break;
    case Kind::Space:
      endWord();
      break;
    case Kind::Silent:
      break;
    case Kind::Drop:
      drop(c);
      break;
  }
}

void LessonMaker::drop(char32_t c) {
  ++draft_.dropped;
  if (draft_.rowsLeftOut > 0) return;
  if (draft_.dropped <= maxReported)
    draft_.notes.push_back({line_, describe(c) + " has no key in Keyloft's code page and was dropped"});
}

void LessonMaker::keyByte(unsigned char b) {
  word_ += static_cast<char>(b);
  // A word longer than a row is cut where the row ends.
  if (word_.size() == rowLimit) {
    if (!row_.empty()) endRow();
    row_ = std::move(word_);
    word_.clear();
    endRow();
  }
}

void LessonMaker::endWord() {
  if (word_.empty()) return;
  if (!row_.empty() && row_.size() + 1 + word_.size() > rowLimit) endRow();
  if (!row_.empty()) row_ += ' ';
  row_ += word_;
  word_.clear();
}

void LessonMaker::endRow() {
  if (row_.empty()) return;
  std::string row =
      clearOfUtf8Lookalike(std::move(row_), draft_.rowsLeftOut ? nullptr : &draft_.notes, line_);
  row_.clear();
  if (row.empty()) return;
  if (draft_.rows.size() < rowsLimit)
    draft_.rows.push_back(std::move(row));
  else
    ++draft_.rowsLeftOut;
}

void LessonMaker::lineEnd() {
  endWord();
  // An empty line ends the paragraph; the next one starts a row of its own.
  if (!lineHasText_) endRow();
  lineHasText_ = false;
  ++line_;
}

void LessonMaker::flushCarry() {
  const std::string bytes = std::move(carry_);
  carry_.clear();
  for (char b : bytes) decoded(codepage::toUnicode(static_cast<unsigned char>(b)));
}

LessonDraft LessonMaker::finish() {
  // A cut sequence at the very end is code-page bytes after all.
  flushCarry();
  endWord();
  endRow();
  if (draft_.dropped > maxReported)
    draft_.notes.push_back({0, std::to_string(draft_.dropped - maxReported) +
                                   " more characters with no key in Keyloft's code page were dropped"});
  if (draft_.rowsLeftOut > 0)
    draft_.notes.push_back({0, "the text makes " + std::to_string(rowsLimit + draft_.rowsLeftOut) +
                                   " rows and a lesson holds " + std::to_string(rowsLimit) + ": the first " +
                                   std::to_string(rowsLimit) +
                                   " are the lesson; split the text to make lessons of the rest"});
  return std::move(draft_);
}

std::string toLessonText(std::string_view text) {
  std::string out, keys;
  bool space = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t n = b < 0x80 ? 1 : codepage::utf8SequenceAt(text, i);
    const char32_t c = n > 1 ? decodeUtf8(text, i, n) : n == 1 ? b : codepage::toUnicode(b);
    i += n > 0 ? n : 1;
    const Kind k = classify(c, keys);
    if (k == Kind::Space) space = !out.empty();
    if (k != Kind::Key) continue;
    if (space) out += ' ';
    space = false;
    out += keys;
  }
  return clearOfUtf8Lookalike(std::move(out), nullptr, 0);
}

bool rowByteClean(unsigned char b) {
  const char32_t u = codepage::toUnicode(b);
  if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return false;
  switch (b) {
    case 0x85:
    case 0x91:
    case 0x92:
    case 0x93:
    case 0x94:
    case 0x96:
    case 0x97:
    case 0xA0:
    case 0xAD:
      return false;
    default:
      return true;
  }
}

std::string guideLine(unsigned char byte) {
  std::string g = guideText(byte);
  if (!g.empty()) return g;
  const char32_t u = codepage::toUnicode(byte);
  if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return {};
  // The character, then a colon: never two bytes that read as UTF-8. Within
  // the 70 cells of the message board.
  return std::string(1, static_cast<char>(byte)) +
         ": no key of its own; type it as your layout does (AltGr...)";
}

LessonFiles lessonFiles(const std::vector<std::string>& rows, const std::string& title) {
  LessonFiles f;
  f.title = title + "\r\n";
  bool used[256] = {};
  for (const auto& r : rows)
    for (char c : r) used[static_cast<unsigned char>(c)] = true;
  // Every key of the standard keyboard has its guide, so rows added by hand
  // later still get one; other characters where the lesson uses them.
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const bool keyed = !guideText(byte).empty();
    f.guide += (keyed || used[b]) ? guideLine(byte) : std::string();
    f.guide += "\r\n";
  }
  for (const auto& r : rows) f.lesson += r + "\r\n";
  f.flash = std::string(shipped::flash);
  f.endingFlash = std::string(shipped::endingFlash);
  return f;
}

std::optional<std::string> writeLessonFolder(const std::string& folderName, const LessonFiles& lesson,
                                             bool force) {
  const fs::path folder = files::toPath(folderName);
  const std::string shown = codepage::utf8OrReplaced(folderName);
  std::error_code ec;
  if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) return shown + " exists and is not a folder";
  if (!force && fs::is_directory(folder, ec) && !fs::is_empty(folder, ec))
    return shown + " exists and is not empty (--force writes the five lesson files into it)";
  fs::create_directories(folder, ec);
  if (ec) return "cannot make " + shown + ": " + ec.message();
  const std::pair<const char*, const std::string*> out[] = {{"Title1.txt", &lesson.title},
                                                            {"guideX1.txt", &lesson.guide},
                                                            {"ex.txt", &lesson.lesson},
                                                            {"Flash.txt", &lesson.flash},
                                                            {"EndingFlash.txt", &lesson.endingFlash}};
  for (const auto& [name, bytes] : out) {
    // Each a new file in the folder: a link there (a planted one, or one to
    // the files of another lesson) is replaced, never written through.
    const std::string file = files::join(folderName, name);
    if (!files::writeWhole(file, *bytes, ec))
      return "cannot write " + codepage::utf8OrReplaced(file) + ": " + ec.message();
  }
  return std::nullopt;
}

}  // namespace keyloft
