/*
 * Turns a stream of bytes into key presses, timer ticks and menu calls on a drill form, and
 * compares the form with a small model of its own after every step. The lesson goes to disk first,
 * then the constructor loads the form from that folder and records where the board cells lie. From
 * then on step() picks an action, press() predicts whether the key must be judged, and
 * checkPress() and checkAlways() hold the form to that. The model is rows_, judged_, held_,
 * blocked_ and typedAt_. The first failure text is kept, and later steps return it without
 * touching the form.
 */
#include "keydriver.h"

#include "scratchfolder.h"
#include "textform.h"

#include <fstream>
#include <utility>

namespace reliability {

namespace fs = std::filesystem;

namespace {

constexpr int codeBackspace = 8, codeTab = 9, codeEnter = 13;
constexpr double fullStrip = 297 * 15.0;

using suitetest::writeFile;

const char* lineEnd(LineEnd end) {
  switch (end) {
    case LineEnd::Cr:
      return "\r";
    case LineEnd::Lf:
      return "\n";
    case LineEnd::CrLf:
      break;
  }
  // CrLf arrives here by its break. With no default in the switch, a compiler can warn when a new
  // LineEnd is left out.
  return "\r\n";
}

// The keys whose press the drill must not judge, written from the rules of
// the key-down filter rather than taken from the form.
bool filtered(int keyCode, int shift) {
  // The modifiers must match exactly: key 32 is filtered with shift 1 but not with shift 3. The
  // keys in the last return are filtered whatever the modifiers.
  if (keyCode == 32) return shift == 1;
  if (keyCode == 82) return shift == 6;
  return (keyCode >= 37 && keyCode <= 40) || keyCode == 27 || keyCode == 17 || keyCode == 112 ||
         keyCode == 20;
}

// The order matters: the constructor stores the cell rectangles in it and checkAlways() reads them
// back by a running index.
std::array<const keyloft::Board*, 4> boards(const keyloft::frmKeyloft& f) {
  return {&f.lblMessage0, &f.lblFromCoach7, &f.lblFromStudent8, &f.lblMessage1};
}

// Cells are joined with nothing between them, so a phrase spread over many one-character cells can
// be found as one string.
std::string boardText(const keyloft::Board& board) {
  std::string text;
  for (const auto& cell : board.cells()) text += keyloft::shownText(cell.caption);
  return text;
}

// A lesson file that is UTF-8 is read as UTF-8, each character as its
// code-page byte. The model must hold those bytes, not the file's.
std::vector<std::string> rowsAsRead(const std::vector<std::string>& rows) {
  // The form is decided over the whole lesson, not row by row, so one row can change how all the
  // others are read. A two-byte UTF-8 character then counts as one key to type, which is why
  // lengths are taken from the result.
  codepage::FormSniffer sniffer;
  for (const auto& row : rows) sniffer.feed(row + '\n');
  const codepage::TextForm form = sniffer.form();
  if (form == codepage::TextForm::CodePage) return rows;
  std::vector<std::string> read;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string_view bytes = rows[r];
    if (r == 0 && form == codepage::TextForm::Utf8Marked) bytes.remove_prefix(codepage::utf8Mark.size());
    std::string row;
    codepage::Utf8Decoder decoder;
    const auto put = [&row](char c) { row.push_back(c); };
    for (char c : bytes) decoder.put(static_cast<unsigned char>(c), put);
    decoder.flush(put);
    read.push_back(std::move(row));
  }
  return read;
}

}  // namespace

LessonFolder::LessonFolder(fs::path root) : root_(std::move(root)) {
  fs::create_directories(root_ / "tt");
  writeFile(root_ / "tt" / "Title1.txt", "Reliability drill\r\n");
  // More lines than the table holds, some longer than a board and with "&"s.
  std::string guide;
  for (int k = 0; k < 400; ++k) {
    if (k % 7 == 0)
      guide += std::string(100, static_cast<char>('A' + k % 26));
    else if (k % 5 != 0)
      guide += "guide " + std::to_string(k) + " && & key";
    guide += "\r\n";
  }
  writeFile(root_ / "tt" / "guideX1.txt", guide);
}

// Every row gets a line end, the last one too. A count of zero gives an empty flash or ending
// text.
void LessonFolder::writeLesson(const std::vector<std::string>& rows, LineEnd end, int flashLines,
                               int endingLines) const {
  std::string lesson;
  for (const auto& row : rows) lesson += row + lineEnd(end);
  writeFile(root_ / "tt" / "ex.txt", lesson);
  std::string flash;
  for (int i = 0; i < flashLines; ++i)
    flash += (i % 3 == 2 ? std::string(90, '*') : "flash " + std::to_string(i) + " &") + lineEnd(end);
  writeFile(root_ / "tt" / "Flash.txt", flash);
  std::string ending;
  for (int i = 0; i < endingLines; ++i) ending += "ending " + std::to_string(i) + lineEnd(end);
  writeFile(root_ / "tt" / "EndingFlash.txt", ending);
}

// Cuts the bytes into rows of 1 to 39 bytes, at most 101 of them: a line of 80 bytes gives rows of
// 39, 39 and 2. Empty lines add no row, so CR LF acts as one line end. The result holds at least
// one row, since expectedCode() needs a character to point at.
std::vector<std::string> lessonFromBytes(std::string_view bytes) {
  std::vector<std::string> rows;
  std::string line;
  auto flush = [&] {
    for (std::size_t at = 0; at < line.size() && rows.size() < 101; at += 39)
      rows.push_back(line.substr(at, 39));
    line.clear();
  };
  for (char c : bytes) {
    if (c == '\r' || c == '\n')
      flush();
    else
      line.push_back(c);
  }
  // The last line may have no line end, and its bytes would be lost without this.
  flush();
  // A first line of nothing but the mark reads as an empty line.
  if (!rows.empty() && rows.front() == codepage::utf8Mark) rows.erase(rows.begin());
  if (rows.empty()) rows.emplace_back("a");
  return rows;
}

DrillDriver::DrillDriver(const LessonFolder& folder, std::vector<std::string> rows, LineEnd end,
                         int flashLines, int endingLines)
    : rows_(rowsAsRead(rows)) {
  // The file gets the rows as given, while rows_ holds them as decoded; the form is compared with
  // the latter.
  folder.writeLesson(rows, end, flashLines, endingLines);
  for (const auto& row : rows_) totalChars_ += static_cast<int>(row.size());
  // No press sends -2 (-1 is in use), so a column not yet typed in cannot pass for a repeat.
  typedAt_.fill(-2);
  form_ = std::make_unique<keyloft::frmKeyloft>(platform_);
  form_->create();
  if (!form_->load(folder.root()))
    startFailure_ = "start-up refused the lesson";
  else if (!platform_.messages.empty() || !platform_.endRequests.empty())
    startFailure_ = "start-up showed a box or asked to end";
  else if (!form_->coach.KB_ActiveFlag)
    startFailure_ = "start-up left the drill closed";
  else {
    // Taken once after loading, as the layout that every later check compares with.
    for (const keyloft::Board* b : boards(*form_))
      for (const auto& cell : b->cells()) cellRects_.push_back(cell.rect);
    failure_ = checkAlways();
  }
}

// Once the drill has closed, activeRow is past the last row, so a fixed character is given instead
// of indexing rows_. The cast keeps bytes above 127 positive, as key codes are: 0xE9 gives 233,
// not -23.
int DrillDriver::expectedCode() const {
  const auto& c = form_->coach;
  if (!c.KB_ActiveFlag) return 'a';
  return static_cast<unsigned char>(
      rows_[static_cast<std::size_t>(c.activeRow)][static_cast<std::size_t>(c.x)]);
}

// Position counts characters from the start of the lesson: with a first row of 39, row 1 and x 5
// give 44. After the end it equals totalChars_. Counter_2 is the right count and Counter_1 the
// wrong one.
DrillDriver::Before DrillDriver::snapshot() const {
  const auto& c = form_->coach;
  int position = 0;
  for (int r = 0; r < c.activeRow && r < static_cast<int>(rows_.size()); ++r)
    position += static_cast<int>(rows_[static_cast<std::size_t>(r)].size());
  return Before{c.Counter_2, c.Counter_1, position + c.x, c.KB_ActiveFlag, c.activeRow, c.x};
}

// blocked_ stays as set until the next key down, so it also governs presses that come without one.
void DrillDriver::down(int keyCode, int shift) {
  blocked_ = filtered(keyCode, shift);
  lastDownKey_ = keyCode;
  form_->keyDown(keyCode, shift);
}

void DrillDriver::release() {
  held_ = false;
  form_->keyUp(lastDownKey_, 0);
  form_->textBox2KeyUp(lastDownKey_, 0);
}

void DrillDriver::press(int code) {
  const Before before = snapshot();
  // A code equal to the one typed in the column before, with no release since, is auto-repeat and
  // must not be judged: a held "l" counts once, and the second "l" of "ll" needs a release first.
  // Column 0 has no column before it, so a press there is judged even when held.
  const bool mustJudge =
      before.active && !blocked_ && code != codeBackspace && code != codeTab && code != codeEnter &&
      (before.x == 0 || !held_ || typedAt_[static_cast<std::size_t>(before.x - 1)] != code);
  // Read before keyPress(), which moves the cursor on to the next character.
  const int expected = expectedCode();
  form_->keyPress(code);
  everPressed_ = true;
  lastCode_ = code;
  if (mustJudge) {
    ++judged_;
    held_ = true;
    typedAt_[static_cast<std::size_t>(before.x)] = code;
  }
  if (failure_.empty()) failure_ = checkPress(before, code == expected ? 1 : 0, mustJudge);
}

std::string DrillDriver::checkPress(const Before& before, int matched, bool mustJudge) {
  const auto& c = form_->coach;
  const int delta = c.Counter_1 + c.Counter_2 - before.right - before.wrong;
  if (form_->Timer1.running) return "the start-up cycle runs after a key press";
  if (!mustJudge) {
    if (delta != 0) return "a key press was judged that must not be";
    if (c.activeRow != before.row || c.x != before.x) return "an unjudged key press moved the cursor";
    return {};
  }
  if (delta != 1) return "a key press that must be judged was not";
  if (c.Counter_2 - before.right != matched) return "right/wrong count does not match the typed character";
  if (c.InputMatch != (matched == 1)) return "InputMatch does not match the typed character";
  // Comparing positions rather than x also covers the step to a new row: from x 38 in a row of 39
  // to x 0 in the next is still one.
  if (snapshot().position != before.position + 1) return "a judged key did not move the cursor by one";
  const std::string tally =
      "(" + std::to_string(c.Counter_2) + " Right / " + std::to_string(c.Counter_1) + " Wrong)";
  if (boardText(form_->lblMessage1).find(tally) == std::string::npos) return "the score line lags the counts";
  return {};
}

std::string DrillDriver::checkAlways() {
  const auto& f = *form_;
  const auto& c = f.coach;
  // Sizes are tested first because the loop below indexes cellRects_ with a running number.
  if (f.lblMessage0.size() != 70 || f.lblFromCoach7.size() != 41 || f.lblFromStudent8.size() != 41 ||
      f.lblMessage1.size() != 70)
    return "a board changed its number of cells";
  std::size_t at = 0;
  for (const keyloft::Board* b : boards(f))
    for (const auto& cell : b->cells()) {
      if (!(cell.rect == cellRects_[at++]) || !cell.visible) return "a cell moved, changed its size or hid";
      if (keyloft::shownText(cell.caption).size() > 1) return "a cell shows more than one character";
    }
  if (c.Counter_1 < 0 || c.Counter_2 < 0) return "a counter went below zero";
  const int sum = c.Counter_1 + c.Counter_2;
  if (sum != judged_) return "Counter_1 + Counter_2 differs from the number of judged keys";
  const int rows = static_cast<int>(rows_.size());
  if (c.KB_ActiveFlag) {
    if (c.activeRow < 0 || c.activeRow >= rows) return "activeRow left the lesson while the drill is open";
    const int len = static_cast<int>(rows_[static_cast<std::size_t>(c.activeRow)].size());
    if (c.x < 0 || c.x > len - 1) return "x left the row while the drill is open";
  } else {
    if (c.activeRow != rows || c.x != 0) return "the drill closed before the end of the lesson";
    if (sum != totalChars_) return "the lesson ended with keys left to judge";
    // A lesson whose last row is a single character is exempt from these two checks.
    if (rows_.back().size() > 1) {
      if (f.Timer3.running) return "the stopwatch runs after the lesson";
      if (f.lblProgressWidth != fullStrip) return "the progress strip is not full at the end";
    }
  }
  if (snapshot().position != sum) return "the cursor is not where the judged keys put it";
  if (f.rowsDone > rows) return "rowsDone passed the number of rows";
  if (f.lblProgressWidth < 0 || f.lblProgressWidth > fullStrip) return "the progress strip left its frame";
  // The count must match exactly, so an expected box that fails to come is caught as well.
  if (platform_.messages.size() != static_cast<std::size_t>(boxesAllowed_))
    return "a message box appeared during the drill";
  if (!platform_.endRequests.empty()) return "the drill asked to end the program";
  return {};
}

std::string DrillDriver::step(const ByteSource& next) {
  if (!startFailure_.empty()) return startFailure_;
  if (!failure_.empty()) return failure_;
  const std::uint8_t op = next() % 16;
  switch (op) {
    case 0: {  // any key down, any modifiers
      // Read in a statement of its own, since the order in which arguments are evaluated is not
      // fixed and the same bytes must give the same keys.
      const int key = next();
      down(key, next() & 7);
      break;
    }
    case 1:  // any character of the code page
      press(next());
      break;
    case 2:  // the expected character, as a typist would
      down(65, 0);
      press(expectedCode());
      break;
    case 3:
      release();
      break;
    case 4:  // a character the code page does not have
      // No expected character is negative, so when this press is judged it must count as wrong.
      press(-1);
      break;
    case 5:
      // Ticks are called directly, whether or not the timer is running, so a run does not depend
      // on the clock.
      form_->timer1Tick();
      break;
    case 6:
      form_->timer2Tick();
      break;
    case 7:
      form_->timer3Tick();
      break;
    case 8:
      form_->cmdPauseClick();
      break;
    case 9:
      form_->textBox2LostFocus();
      break;
    case 10:
      form_->activate();
      break;
    case 11:  // auto-repeat of the last key: another down and press, no release
      down(lastDownKey_, 0);
      press(everPressed_ ? lastCode_ : 'a');
      break;
    case 12: {  // Backspace, Tab or Enter
      const int code = std::array{codeBackspace, codeTab, codeEnter}[next() % 3];
      down(code, 0);
      press(code);
      break;
    }
    case 13: {  // a burst of typing, mostly right, each key released
      const int n = next() % 64;
      for (int i = 0; i < n && failure_.empty(); ++i) {
        down(65, 0);
        const std::uint8_t r = next();
        // 230 of the 256 byte values type the expected character; the rest type themselves.
        // Checking after every key stops the burst at the one that failed.
        press(r < 230 ? expectedCode() : r);
        release();
        if (failure_.empty()) failure_ = checkAlways();
      }
      break;
    }
    case 14: {  // a filtered key with the character it brings, if any
      // Key code, modifiers, character; -2 means that no press follows. Each pair must be one that
      // filtered() accepts.
      static constexpr std::array<std::array<int, 3>, 10> keys{{{32, 1, 32},
                                                                {82, 6, 'r'},
                                                                {37, 0, -2},
                                                                {38, 1, -2},
                                                                {39, 2, -2},
                                                                {40, 4, -2},
                                                                {27, 0, 27},
                                                                {17, 2, -2},
                                                                {112, 0, -2},
                                                                {20, 0, -2}}};
      const auto& k = keys[next() % keys.size()];
      down(k[0], k[1]);
      if (k[2] != -2) press(k[2]);
      break;
    }
    default: {  // the menus, the music button and the player's notifications
      const std::uint8_t what = next() % 4;
      if (what == 0 || what == 3) {
        // Raised before the call, because both menu items are expected to show exactly one box.
        ++boxesAllowed_;
        if (what == 0)
          form_->about();
        else
          form_->mnuLessonReportClick();
      } else if (what == 1) {
        const int len = next() * 2;
        // Byte 0 leaves the dialog without an answer; byte 200 answers with a path of 400
        // characters.
        platform_.dialogAnswer =
            len == 0 ? std::nullopt
                     : std::optional<std::string>(std::string(static_cast<std::size_t>(len), 'm'));
        form_->image1Click();
      } else {
        form_->mpNotification();
      }
      break;
    }
  }
  if (failure_.empty()) failure_ = checkAlways();
  return failure_;
}

}  // namespace reliability
