#pragma once
// The drill window without its widgets: state fields, handlers and the
// controls as models. The Qt view maps events to these handlers, and after
// every handler it calls it reads the models back (caption, lblTime, the
// progress strip, the timers). Board cells report their own changes.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "board.h"
#include "clsdisplay.h"
#include "clslessoncoach.h"
#include "drillplatform.h"
#include "lessonfiles.h"
#include "lessonreport.h"
#include "runhistory.h"

namespace keyloft {

// A timer as the form sees it. start() on a running timer changes nothing,
// so its tick schedule is kept; the view starts a QTimer only when it is not
// already active.
struct TimerModel {
  int intervalMs = 0;
  bool running = false;
  void start() { running = true; }
  void stop() { running = false; }
};

class frmKeyloft {
 public:
  explicit frmKeyloft(DrillPlatform& platform);

  // Start-up phase 1 (creation) and phase 2 (load). load() returns false when
  // the window must not be shown: another copy runs, or a lesson file was
  // refused (the message box was shown and endProgram asked for).
  void create();
  bool load(const std::string& programFolder);  // UTF-8

  // Keys. shift: 1 Shift, 2 Ctrl, 4 Alt, summed. charCode: the code-page
  // byte of the typed character (0-255), or -1 for one outside the code page.
  void keyDown(int keyCode, int shift);
  void keyUp(int keyCode, int shift);
  void keyPress(int charCode);
  void textBox2KeyUp(int keyCode, int shift);

  void timer1Tick();
  void timer2Tick();
  void timer3Tick();

  void cmdPauseClick();
  void textBox2LostFocus();
  void activate();
  void exitNow();
  void about();
  void mnuLessonReportClick();
  // The window is closing: a run with at least one judged key that no
  // record has told of yet is recorded as unfinished.
  void formUnload();
  void image1Click();
  void mpNotification();

  // Controls as models.
  std::string caption = "My Keyloft";  // code-page bytes
  Board lblMessage0, lblFromCoach7, lblFromStudent8, lblMessage1;
  std::string lblTimeCaption;
  Rect textBox2{0, 104, 17, 25};
  double lblProgressWidth = 15;                 // form units (1/1440 inch) inside picProgress
  static constexpr int picProgressWidth = 297;  // window units
  TimerModel Timer1{2000}, Timer2{2000}, Timer3{1000};

  // Window state.
  bool keyBlocked = false;
  bool keyHeld = false;
  std::uint8_t rowsDone = 0;
  std::uint8_t watchHours = 0, watchMinutes = 0, watchSeconds = 0;
  std::int16_t flashIndex = 0, endingFlashIndex = 0;

  // The program-wide tables live as long as the window, which is the program.
  LessonTables tables;
  clsLessonCoach coach{tables};
  clsDisplay display;
  // The code typed at each position, -1 for a character outside the code
  // page, so the repeat rule also knows a held key that has no byte.
  std::array<int, 42> typedCodeAt{};
  // Each wrong key's expected character and what was typed instead, for the report.
  MissTally misses;
  // Where the run goes when the lesson is done or the window closes; the
  // program sets it, a test may. The lesson folder names the lesson there.
  RunSink* history = nullptr;
  std::string lessonFolder;  // native bytes, set by load()

  static constexpr const char* programTitle = "prjKeyloft";
  static constexpr const char* startPrompt = "click in the box below to begin typing...";
  static constexpr const char* endMessage = "Choose Quit, and repeat the drill if necessary";

 private:
  bool refuse(const Refusal& refusal);
  void evaluate(int charCode, bool firstPosition);
  const std::string& guideFor(const std::string& ch) const;
  void showScoreLine();
  void recordRun(bool complete);

  DrillPlatform& platform_;
  bool runRecorded_ = false;
};

}  // namespace keyloft
