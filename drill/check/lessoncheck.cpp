/*
 * Checks the files of a lesson folder in two ways: the lesson loaders say whether they refuse a
 * file, and a walk over its lines finds what to tell the author and where. The findings collect in
 * one list, and each check notes the list's length as it starts, so that it can tell its own
 * findings from those of earlier files. The look at a file's encoding goes before the walk of its
 * lines, because it sets a flag the walk reads. The guide goes before the lesson, whose characters
 * are looked up in the guide texts just loaded.
 */
#include "lessoncheck.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "clslessoncoach.h"
#include "codepage.h"
#include "lessonfiles.h"
#include "paths.h"
#include "utf8text.h"

namespace keyloft {
namespace {

using check::Finding;
using check::Severity;

// Lines of a lesson past this are not held in memory: the row is refused
// long before, and an endless line must not exhaust the machine.
constexpr std::size_t walkLineLimit = 1 << 20;

// Good for one run: run() moves the findings out, and the loaded tables stay filled from the files
// read.
class Checker {
 public:
  explicit Checker(const std::string& tt) : tt_(tt), coach_(tables_) {}

  std::vector<Finding> run() {
    checkTitle();
    // False when the guide could not be read or was refused; the lesson's rows are then not held
    // against guide texts, which would add a warning for character after character on top of the
    // one error.
    const bool guideRead = checkGuide();
    checkLesson(guideRead);
    checkFlash("Flash.txt", flashCycleLines, "start-up", &loadFlashLines);
    checkFlash("EndingFlash.txt", endingFlashCycleLines, "ending", &loadEndingFlashLines);
    return std::move(findings_);
  }

 private:
  std::string pathOf(const char* name) const { return files::join(tt_, name); }

  void add(const std::string& file, int line, Severity s, std::string text) {
    findings_.push_back(Finding{file, line, s, std::move(text)});
  }

  // Whether the file can be read at all; if not, the one error that says why.
  bool readable(const std::string& file, const std::optional<std::string>& reason) {
    if (!reason) return true;
    // The core's reasons read "it does not exist", "it cannot be read (...)".
    std::string why = *reason;
    // Swaps the leading "it" alone and keeps the space after it: "it does not exist" becomes "the
    // file does not exist". A reason that begins otherwise is passed on as it is.
    if (why.rfind("it ", 0) == 0) why.replace(0, 2, "the file");
    add(file, 0, Severity::Error, why + "; Keyloft will not start");
    return false;
  }

  // The loader is the judge: should the walk ever miss what it refuses, its
  // own words still reach the author.
  void judge(const std::string& file, const std::optional<Refusal>& refused, std::size_t firstOfFile) {
    // Looks at this file's findings alone, since an error in an earlier file must not hide this
    // refusal. Warnings and notes do not count as having reported it.
    const std::vector<Finding> own(findings_.begin() + static_cast<std::ptrdiff_t>(firstOfFile),
                                   findings_.end());
    if (refused && !check::anyError(own)) add(file, 0, Severity::Error, refused->text);
  }

  // Counts the lines, keeping none longer than `limit`, and notes the first
  // that reads as UTF-8 where the file is read as Windows-1252. Each line
  // past the limit goes to onLong with its number.
  std::optional<std::string> countLines(const std::string& file, std::size_t& n, std::size_t limit,
                                        const std::function<void(int line)>& onLong) {
    n = 0;
    bool noted = false;
    codepage::TextForm form = codepage::TextForm::CodePage;
    // The callback answers true even for a line that is too long, so n ends as the count of all
    // lines read. It holds form by reference and so sees what readLines() writes there.
    return readLines(
        file,
        [&](std::string_view line, bool tooLong) {
          ++n;
          if (!noted && form == codepage::TextForm::CodePage && !utf8Outside_)
            noted = noteUtf8(file, static_cast<int>(n), line);
          if (tooLong) onLong(static_cast<int>(n));
          return true;
        },
        limit, LongLines::Cut, &form);
  }

  // True once the warning is given, which the callers keep so that one line per file is reported,
  // not every accented one.
  bool noteUtf8(const std::string& file, int line, std::string_view text) {
    if (!check::looksLikeUtf8(text)) return false;
    add(file, line, Severity::Warning,
        "the line is UTF-8, but the file as a whole is not, so Keyloft reads it as Windows-1252: " +
            check::misreadExample(text));
    return true;
  }

  // Which way Keyloft reads the file, where the two ways differ, and the
  // mend for UTF-8 that holds characters the code page lacks.
  void checkForm(const std::string& file) {
    // Cleared for each file, or the answer for the file before would silence this one's line
    // warnings.
    utf8Outside_ = false;
    const auto sniffed = codepage::sniffFile(file);
    // Plain ASCII reads the same both ways, so there is nothing to say. A file that cannot be
    // sniffed is passed over here too; readable() reports what the walk meets.
    if (!sniffed || sniffed->ascii()) return;
    const std::string convert = "; convert it with: " + codepage::iconvLine(file);
    switch (sniffed->form()) {
      case codepage::TextForm::Utf8Marked:
        add(file, 0, Severity::Note, "read as UTF-8: the file starts with a byte-order mark");
        if (sniffed->outsideCodePage())
          add(file, 0, Severity::Warning,
              std::string("holds characters Windows-1252 does not have, which Keyloft shows as '") +
                  codepage::missingCharacter + "'" + convert);
        break;
      case codepage::TextForm::Utf8:
        add(file, 0, Severity::Note, "read as UTF-8");
        break;
      case codepage::TextForm::CodePage:
        if (sniffed->validUtf8() && sniffed->outsideCodePage()) {
          // The warning below covers the whole file, so the walk need not name a first UTF-8 line
          // as well.
          utf8Outside_ = true;
          add(file, 0, Severity::Warning,
              "the file is saved as UTF-8 with characters Windows-1252 does not have, so Keyloft reads it "
              "as Windows-1252 and every accented letter shows as two odd characters" +
                  convert);
        } else {
          add(file, 0, Severity::Note, "read as Windows-1252");
        }
        break;
    }
  }

  // Makes the callback that countLines() calls for a long line. It may outlive this call, so it
  // holds its own copy of the file name; what and where stay bare pointers and must point to text
  // that lasts, as the literals passed here do. The default for shownLines is the largest size_t,
  // which leaves no line out.
  std::function<void(int)> warnLong(const std::string& file, const char* what, std::size_t limit,
                                    const char* where,
                                    std::size_t shownLines = static_cast<std::size_t>(-1)) {
    return [this, file, what, limit, where, shownLines](int line) {
      // A line past those shown is cut nowhere the student could see, so its length does not
      // matter.
      if (static_cast<std::size_t>(line) > shownLines) return;
      add(file, line, Severity::Warning,
          std::string(what) + " has more than " + std::to_string(limit) + " characters; " + where +
              " shows the first " + std::to_string(limit));
    };
  }

  // A file's findings in line order, the whole-file ones first.
  void sortFrom(std::size_t first) {
    std::stable_sort(findings_.begin() + static_cast<std::ptrdiff_t>(first), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
  }

  void checkTitle() {
    const auto file = pathOf("Title1.txt");
    const std::size_t first = findings_.size();
    std::string title;
    const auto refused = coach_.GetTitle(file, title);
    std::size_t n = 0;
    int longLine = 0;
    checkForm(file);
    if (readable(file, countLines(file, n, maxTitleLength, [&](int line) { longLine = line; })) &&
        longLine == static_cast<int>(n))
      warnLong(file, "the title", maxTitleLength, "the title bar")(longLine);
    judge(file, refused, first);
    sortFrom(first);
  }

  bool checkGuide() {
    const auto file = pathOf("guideX1.txt");
    const std::size_t first = findings_.size();
    const auto refused = coach_.getGuideX(file);
    std::size_t n = 0;
    checkForm(file);
    const bool read = readable(file, countLines(file, n, messageBoardCells,
                                                warnLong(file, "the guide text", messageBoardCells,
                                                         "the message board", tables_.guideTexts.size())));
    judge(file, refused, first);
    if (!read || refused) return false;
    // The warning stands at the first line ignored, one past the last slot of guideTexts.
    if (n > tables_.guideTexts.size())
      add(file, static_cast<int>(tables_.guideTexts.size()) + 1, Severity::Warning,
          "the guide has " + std::to_string(n) + " lines; lines past " +
              std::to_string(tables_.guideTexts.size()) + " serve no character and are ignored");
    sortFrom(first);
    return true;
  }

  void checkLesson(bool guideRead) {
    const auto file = pathOf("ex.txt");
    const auto refused = coach_.getNewLesson(file);
    const std::size_t before = findings_.size();
    int r = 0;
    bool cut = false;
    // Indexed by character code and shared by all rows, so a character used throughout the lesson
    // is reported at its first place and not in each row.
    std::array<bool, 256> seen{};
    checkForm(file);
    codepage::TextForm form = codepage::TextForm::CodePage;
    bool utf8Noted = utf8Outside_;
    const auto failed = readLines(
        file,
        [&](std::string_view line, bool tooLong) {
          ++r;
          if (tooLong) {
            add(file, r, Severity::Error,
                "the row has more than " + std::to_string(walkLineLimit) +
                    " characters (at most 39 are allowed); the rest of the file is not checked");
            // The walk stops here, so r is no longer the lesson's full row count and the check
            // against maxLessonLines is skipped.
            cut = true;
            return false;
          }
          if (!utf8Noted && form == codepage::TextForm::CodePage) utf8Noted = noteUtf8(file, r, line);
          checkRow(file, r, line, guideRead, seen);
          return true;
        },
        walkLineLimit, LongLines::Stop, &form);
    if (!readable(file, failed)) return judge(file, refused, before);
    if (!cut && r > maxLessonLines)
      add(file, maxLessonLines + 1, Severity::Error,
          "the lesson has " + std::to_string(r) + " rows; at most " + std::to_string(maxLessonLines) +
              " are allowed");
    if (r == 0) add(file, 0, Severity::Error, "the lesson has no rows");
    judge(file, refused, before);
  }

  // Takes each byte of the row as a Windows-1252 code. A row that is too long or empty gets that
  // one error, and its characters are neither checked nor marked as seen.
  void checkRow(const std::string& file, int r, std::string_view line, bool guideRead,
                std::array<bool, 256>& seen) {
    if (line.size() > maxLessonLineLength) {
      add(file, r, Severity::Error,
          "the row has " + std::to_string(line.size()) + " characters; at most " +
              std::to_string(maxLessonLineLength) + " are allowed");
      return;
    }
    if (line.empty()) {
      add(file, r, Severity::Error, "empty row; every row needs at least one character");
      return;
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto code = static_cast<unsigned char>(line[i]);
      const std::string at = "column " + std::to_string(i + 1) + ": ";
      // Goes before the control test, which would catch codes 8 and 9 as well and give the wrong
      // reason. These and the other controls skip the seen mark, so each place is reported.
      if (code == 8 || code == 9) {
        // The key press drops these before judging.
        add(file, r, Severity::Warning,
            at + (code == 8 ? "a Backspace" : "a Tab") +
                " is never judged as typed right, so the row can only be passed with a wrong key");
        continue;
      }
      if (isControl(code)) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", code);
        add(file, r, Severity::Warning,
            at + "control character " + hex + " does not show on the board and no plain key types it");
        continue;
      }
      if (const char* typed = typedInstead(code); typed && !seen[code])
        add(file, r, Severity::Warning,
            at + shown(code) + " is not on the keyboard: a student types '" + typed +
                "' and is judged wrong (first place in the lesson)");
      if (guideRead && !seen[code] && tables_.guideTexts[code].empty())
        add(file, r, Severity::Warning,
            at + shown(code) + " has no guide text (line " + std::to_string(code + 1) +
                " of guideX1.txt is empty or missing)");
      seen[code] = true;
    }
    // back() needs a row that is not empty, which the early return above ensures.
    if (line.back() == ' ')
      add(file, r, Severity::Warning,
          "the row ends in a space, which does not show on the board yet must be typed");
  }

  // C0 and C1 controls, and the code page's unassigned bytes, which stand for C1 controls.
  static bool isControl(unsigned char code) {
    // Tested on the Unicode value because bytes 0x80 to 0x9F are mostly printable in this code
    // page: 0x80 is the euro sign, U+20AC, and passes, while 0x81 stays U+0081 and counts as a
    // control.
    const char32_t u = codepage::toUnicode(code);
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
  }

  // Typographic characters that word processors put in for the plain ones
  // a keyboard has, and what a student types for them.
  static const char* typedInstead(unsigned char code) {
    switch (code) {
      case 0x85:  // ellipsis
        return ".";
      case 0x91:
      case 0x92:  // single quotes
        return "'";
      case 0x93:
      case 0x94:  // double quotes
        return "\"";
      case 0x96:
      case 0x97:  // en and em dash
      case 0xAD:  // soft hyphen
        return "-";
      case 0xA0:  // no-break space
        return " ";
      default:
        return nullptr;
    }
  }

  // Names the characters that would be invisible or misleading between quotes; the others are
  // turned into UTF-8 for the message.
  static std::string shown(unsigned char code) {
    if (code == ' ') return "the space";
    if (code == 0xA0) return "a no-break space";
    if (code == 0xAD) return "a soft hyphen";
    return "'" + codepage::toUtf8(std::string(1, static_cast<char>(code))) + "'";
  }

  // One check for both message files, which differ in their loader, in the number of lines their
  // cycle shows and in the word for that cycle.
  void checkFlash(const char* name, std::size_t shownLines, const char* cycle,
                  std::optional<Refusal> (*loader)(LessonTables&, const std::string&)) {
    const auto file = pathOf(name);
    const std::size_t first = findings_.size();
    const auto refused = loader(tables_, file);
    std::size_t n = 0;
    checkForm(file);
    const bool read = readable(
        file, countLines(file, n, messageBoardCells,
                         warnLong(file, "the message", messageBoardCells, "the message board", shownLines)));
    judge(file, refused, first);
    if (!read || refused) return;
    if (n < shownLines)
      add(file, 0, Severity::Warning,
          "has " + std::to_string(n) + (n == 1 ? " line" : " lines") + "; the " + cycle + " cycle shows " +
              std::to_string(shownLines) + ", the missing ones as empty messages");
    if (n > shownLines)
      add(file, static_cast<int>(shownLines) + 1, Severity::Warning,
          "has " + std::to_string(n) + " lines; the " + cycle + " cycle shows only the first " +
              std::to_string(shownLines) + ", so " +
              (n == shownLines + 1
                   ? "line " + std::to_string(n) + " is"
                   : "lines " + std::to_string(shownLines + 1) + " to " + std::to_string(n) + " are") +
              " never shown");
    sortFrom(first);
  }

  std::string tt_;  // UTF-8
  // Must stay declared before coach_, which is built from it: members are initialised in the order
  // they are declared.
  LessonTables tables_;
  clsLessonCoach coach_;
  std::vector<Finding> findings_;
  bool utf8Outside_ = false;  // the file being checked is UTF-8 read as Windows-1252
};

}  // namespace

// symlink_status() looks at the link itself and does not follow it, so a link that loops still
// counts as there. Passing ec keeps a failed look from throwing.
std::vector<check::Finding> checkLessonFolder(const std::string& tt) {
  std::error_code ec;
  // Something that is there but cannot be entered (a link loop, a folder
  // without access) fails at each file, as Keyloft does.
  if (!std::filesystem::exists(std::filesystem::symlink_status(files::toPath(tt), ec)))
    return {Finding{tt, 0, Severity::Error, "no such folder; Keyloft reads its lesson from here"}};
  return Checker(tt).run();
}

}  // namespace keyloft
