#include "frmkeyloft.h"

#include <algorithm>
#include <string_view>

#include "codepage.h"
#include "drillrules.h"
#include "paths.h"

namespace keyloft {

namespace {
constexpr int codeBackspace = 8, codeTab = 9, codeEnter = 13;
constexpr int keyCapsLock = 20;
constexpr int refusedExitCode = 1;
constexpr std::uint8_t maxHours = 255;
}  // namespace

frmKeyloft::frmKeyloft(DrillPlatform& platform) : platform_(platform) {
  // Cell 0 of each board belongs to the window's design; the builders add the rest.
  for (Board* b : {&lblMessage0, &lblFromCoach7, &lblFromStudent8, &lblMessage1}) b->addCell();
  typedCodeAt.fill(-2);
}

void frmKeyloft::create() {
  textBox2 = Rect{483, 130, 17, 25};
  platform_.releaseCapsLock();
}

bool frmKeyloft::refuse(const Refusal& refusal) {
  // The window is never shown: nothing may tick or take keys.
  Timer1.stop();
  coach.KB_ActiveFlag = false;
  platform_.messageBox(refusal.text, programTitle, refusal.icon);
  platform_.endProgram(refusedExitCode);
  return false;
}

bool frmKeyloft::load(const std::string& programFolder) {
  lblTimeCaption = stopwatchCaption(0, 0, 0);
  if (platform_.anotherCopyRunning()) {
    platform_.endProgram(0);
    return false;
  }
  platform_.setTopmost(true);

  const std::string tt = files::join(programFolder, "tt");
  lessonFolder = tt;
  std::string title;
  if (auto r = coach.GetTitle(files::join(tt, "Title1.txt"), title)) return refuse(*r);
  caption = title;

  coach.textFileName7 = files::join(tt, "guideX1.txt");
  if (auto r = coach.getGuideX(coach.textFileName7)) return refuse(*r);

  display.showDUlblMessage0(*this);
  display.showDUlblFromCoach7(*this);
  display.showDUlblFromStudent8(*this);
  display.showDUlblMessage1(*this);
  display.clearDisplay(lblMessage0);
  platform_.beep(4000, 20);

  if (auto r = coach.getNewLesson(files::join(tt, "ex.txt"))) return refuse(*r);
  coach.displayNewLesson(lblFromCoach7);
  coach.KB_ActiveFlag = true;
  display.displayTheMessage(startPrompt, lblMessage1);

  if (auto r = loadFlashLines(tables, files::join(tt, "Flash.txt"))) return refuse(*r);
  Timer1.start();
  if (auto r = loadEndingFlashLines(tables, files::join(tt, "EndingFlash.txt"))) return refuse(*r);
  return true;
}

void frmKeyloft::keyDown(int keyCode, int shift) {
  keyBlocked = isFilteredKey(keyCode, shift);
  if (keyCode == keyCapsLock) platform_.clearCapsLockToggle();
}

void frmKeyloft::keyUp(int, int) {}

void frmKeyloft::textBox2KeyUp(int, int) {
  keyHeld = false;
}

void frmKeyloft::keyPress(int charCode) {
  Timer1.stop();
  if (!coach.KB_ActiveFlag || keyBlocked) {
    showScoreLine();
    return;
  }
  if (charCode == codeBackspace || charCode == codeTab || charCode == codeEnter) return;
  evaluate(charCode >= 0 && charCode <= 255 ? charCode : -1, coach.x == 0);
}

const std::string& frmKeyloft::guideFor(const std::string& ch) const {
  const auto code = static_cast<unsigned char>(ch.empty() ? 0 : ch[0]);
  return tables.guideTexts[code];
}

void frmKeyloft::evaluate(int charCode, bool firstPosition) {
  const auto* row = coach.currentRow();
  if (!row) return;
  const auto x = static_cast<std::size_t>(coach.x);
  Timer3.start();
  // A held key repeats its character: drop the repeats, but never at the
  // first position, so a key held across a row end is judged once there.
  if (!firstPosition && keyHeld && typedCodeAt[x - 1] == charCode) return;

  typedCodeAt[x] = charCode;
  tables.typedChars[x] = charCode < 0 ? std::string("?") : std::string(1, static_cast<char>(charCode));
  // A character outside the code page matches nothing, not even a "?".
  coach.InputMatch = charCode >= 0 && (*row)[x] == tables.typedChars[x];
  if (coach.InputMatch) {
    ++coach.Counter_2;
  } else {
    ++coach.Counter_1;
    misses.add(static_cast<unsigned char>((*row)[x][0]), charCode);
  }

  coach.displayStudentInputX(lblFromStudent8);
  // lblMessage0 is blanked here and then written by the steps below; they
  // are composed and the board written once, so an unchanged cell stays quiet.
  MessageDraft message0;
  if (x + 1 < row->size()) message0.show(guideFor((*row)[x + 1]));
  keyHeld = true;

  coach.SetState();
  if (coach.stateX == 1) {
    if (!firstPosition) {
      ++rowsDone;
      lblProgressWidth = picProgressWidth * 15.0 / coach.TotalLine * rowsDone;
    }
    coach.clearDisplayFromStudent(lblFromStudent8);
    coach.redrawLessonRow(lblFromCoach7);
    if (const auto* next = coach.currentRow()) message0.show(guideFor((*next)[0]));
  } else if (coach.stateX == 2) {
    if (!firstPosition) Timer2.start();
    coach.clearDisplayFromCoach(lblFromCoach7);
    coach.clearDisplayFromStudent(lblFromStudent8);
    coach.KB_ActiveFlag = false;
    message0.show(endMessage);
    platform_.beep(2000, 100);
    if (!firstPosition) {
      Timer3.stop();
      lblProgressWidth = picProgressWidth * 15.0;
    }
    recordRun(true);
  }
  display.showAlone(message0, lblMessage0);
  showScoreLine();
}

void frmKeyloft::showScoreLine() {
  // Padded to the board, so no tail of a longer earlier line stays behind.
  ScoreLineBuffer score;
  const std::size_t n = writeScoreLine(coach.Counter_2, coach.Counter_1, score);
  std::array<char, layouts::message1.cells> line;
  line.fill(' ');
  std::copy_n(score.data(), std::min(n, line.size()), line.data());
  display.displayTheMessage(std::string_view(line.data(), line.size()), lblMessage1);
}

void frmKeyloft::timer3Tick() {
  // The hour count has eight bits: the watch stops at its last second.
  if (!(watchHours == maxHours && watchMinutes == 59 && watchSeconds == 59)) {
    ++watchSeconds;
    if (watchSeconds == 60) {
      ++watchMinutes;
      watchSeconds = 0;
    }
    if (watchMinutes == 60) {
      ++watchHours;
      watchMinutes = 0;
    }
  }
  lblTimeCaption = stopwatchCaption(watchHours, watchMinutes, watchSeconds);
}

namespace {
// A cycle over the first `count` lines; a line the file does not have shows empty.
void cycle(const clsDisplay& display, Board& board, const std::vector<std::string>& lines,
           std::int16_t& index, int count) {
  if (index > count - 1) index = 0;
  const auto i = static_cast<std::size_t>(index);
  // Blank, then the line: one pass, so a line shown again changes no cell.
  MessageDraft draft;
  if (i < lines.size()) draft.show(lines[i]);
  display.showAlone(draft, board);
  ++index;
}
}  // namespace

void frmKeyloft::timer1Tick() {
  cycle(display, lblMessage0, tables.flashLines, flashIndex, static_cast<int>(flashCycleLines));
}

void frmKeyloft::timer2Tick() {
  cycle(display, lblMessage0, tables.endingFlashLines, endingFlashIndex,
        static_cast<int>(endingFlashCycleLines));
}

void frmKeyloft::cmdPauseClick() {
  Timer3.stop();
  platform_.focusInputBox();
}

void frmKeyloft::textBox2LostFocus() {
  Timer3.stop();
}

void frmKeyloft::activate() {
  platform_.focusInputBox();
}

void frmKeyloft::exitNow() {
  formUnload();
  platform_.endProgram(0);
}

void frmKeyloft::formUnload() {
  if (coach.Counter_1 + coach.Counter_2 > 0) recordRun(false);
}

void frmKeyloft::recordRun(bool complete) {
  // One record per run: the finished lesson, or else what the student got to.
  if (runRecorded_ || !history) return;
  runRecorded_ = true;
  RunRecord r;
  r.folder = lessonFolder;
  r.title = codepage::toUtf8(caption);
  r.complete = complete;
  r.seconds = watchHours * 3600 + watchMinutes * 60 + watchSeconds;
  r.right = coach.Counter_2;
  r.wrong = coach.Counter_1;
  r.misses = misses.misses();
  history->record(std::move(r));
}

void frmKeyloft::about() {
  platform_.messageBox(
      "Keyloft v.2008\r\nCopyright \xC2\xA9 2008 the Keyloft team. Free to use for practice; no warranty.",
      programTitle, MessageIcon::None);
}

void frmKeyloft::mnuLessonReportClick() {
  // A plain summary, not a warning: the information icon, unlike About's bare box.
  const LessonFigures figures{coach.Counter_2, coach.Counter_1, watchHours,
                              watchMinutes,    watchSeconds,    &misses};
  platform_.messageBox(lessonReport(figures), programTitle, MessageIcon::Information);
}

void frmKeyloft::image1Click() {
  const auto path = platform_.openFileDialog("Select media file");
  // Any path the dialog returns is handed on, however long: a fixed-size
  // path buffer would drop a valid choice without telling the student.
  if (!path || path->empty()) return;
  platform_.playerSetUrl(*path);
  platform_.playerPlay();
  platform_.focusInputBox();
}

void frmKeyloft::mpNotification() {
  platform_.focusInputBox();
}

}  // namespace keyloft
