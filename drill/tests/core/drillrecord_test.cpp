// The record the drill hands over: one per run, at the end or else when the window closes.
#include <gtest/gtest.h>

#include "fakeplatform.h"
#include "frmkeyloft.h"
#include "keyscript.h"
#include "paths.h"
#include "runhistory.h"
#include "scratchfolder.h"

namespace keyloft {
namespace {

using suitetest::FakePlatform;
using TempDir = suitetest::ScratchFolder;

// The fixture is itself the sink: SetUp gives the form a pointer to it, so whatever the form
// records lands in runs and the tests count what arrived. The lesson has two rows, "ab" and "c",
// so three judged keys finish it. platform stands before form because the form is built from it.
class DrillRecord : public ::testing::Test, public RunSink {
 protected:
  void SetUp() override {
    dir.write("tt/Title1.txt", "Caf\xE9 Drill\r\n");
    dir.write("tt/guideX1.txt", "");
    dir.write("tt/ex.txt", "ab\r\nc\r\n");
    dir.write("tt/Flash.txt", "1\r\n2\r\n3\r\n4\r\n5\r\n");
    dir.write("tt/EndingFlash.txt", "1\r\n2\r\n");
    form.create();
    ASSERT_TRUE(form.load(files::fromPath(dir.path())));
    form.history = this;
  }
  void record(RunRecord r) override { runs.push_back(std::move(r)); }

  TempDir dir;
  FakePlatform platform;
  frmKeyloft form{platform};
  std::vector<RunRecord> runs;
};

TEST_F(DrillRecord, AFinishedLessonIsRecordedOnceWithItsFigures) {
  // The wrong x still moves the cursor on, so b is right and ends the first row, and c ends the
  // lesson: 2 right, 1 wrong. The two ticks between make the 2 seconds.
  suitetest::runKeys(form, "x b");
  form.timer3Tick();
  form.timer3Tick();
  suitetest::runKeys(form, "c");
  ASSERT_EQ(runs.size(), 1u);
  const RunRecord& r = runs[0];
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.folder, files::join(files::fromPath(dir.path()), "tt"));
  EXPECT_EQ(r.title, "Caf\xC3\xA9 Drill");
  EXPECT_EQ(r.seconds, 2);
  EXPECT_EQ(r.right, 2);
  EXPECT_EQ(r.wrong, 1);
  ASSERT_EQ(r.misses.size(), 1u);
  EXPECT_EQ(r.misses[0].expected, 'a');
  EXPECT_EQ(r.misses[0].typed, 'x');
  form.formUnload();
  form.exitNow();
  EXPECT_EQ(runs.size(), 1u) << "closing after the end adds nothing";
}

TEST_F(DrillRecord, AnUnfinishedRunIsRecordedAtCloseOnlyWhenAKeyWasJudged) {
  form.keyDown(27, 0);
  form.keyPress(27);  // Esc is not judged
  form.formUnload();
  EXPECT_TRUE(runs.empty());
  // With nothing judged, formUnload left no run; this one judged key is enough for exitNow to hand
  // over an incomplete one.
  suitetest::runKeys(form, "a");
  form.exitNow();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FALSE(runs[0].complete);
  EXPECT_EQ(runs[0].right, 1);
}

}  // namespace
}  // namespace keyloft
