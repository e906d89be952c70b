// Chapterview on a Wayland desktop runs on Xwayland with its heights and its centring.
#include <gtest/gtest.h>

#include "waylanddesktop.h"

namespace {

using namespace waylandtest;

TEST_F(WaylandDesktop, ChapterviewRunsOnXwaylandWithItsHeightsAndCentring) {
  Program chapterview(CHAPTERVIEW_PROGRAM);
  writeChapters(chapterview.dir());
  const unsigned long w = startRecorded(chapterview, "Tellmar Trainer V1.x");
  ASSERT_NE(w, 0u);
  ASSERT_TRUE(hasKeyboard(w)) << "the window has no focus";

  // Outer heights, frame included, in form units of 1/1440 inch: 15 to a pixel.
  auto outerHeightIs = [&](int formUnits) {
    return QTest::qWaitFor([&] { return x->outer(w).height * 15 == formUnits; }, suitetest::patienceMs);
  };
  EXPECT_TRUE(outerHeightIs(5070)) << "collapsed: " << x->outer(w).height;
  EXPECT_EQ(x->geometry(w).width * 15, 8175);
  EXPECT_TRUE(shownCentred(w));

  // The first chapter, then its first item, by keys.
  xdotool({QStringLiteral("key"), QStringLiteral("Down")});
  xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
  xdotool({QStringLiteral("key"), QStringLiteral("Down")});
  EXPECT_TRUE(outerHeightIs(9825)) << "expanded: " << x->outer(w).height;
  // Centred vertically on the whole screen, the left edge where it was: the
  // window first grows where it is, then asks to move up. The server hears
  // of both as the program sends them, after the new height.
  const long top = std::lround((x->screenHeight() * 15.0 - 9825) / 2 / 15);
  auto expandedSize = [&](const Frame& f) { return f.height * 15 == 9825; };
  std::vector<Frame> grown, moved;
  const bool placed = QTest::qWaitFor(
      [&] {
        grown.clear();
        moved.clear();
        for (const xview::SizeHints& h : asked->sizeHintsAskedFor(w)) {
          if (!h.position) continue;
          std::vector<Frame>& into = grown.empty() ? grown : moved;
          for (const Frame& f : framesAsked(h, w))
            if (expandedSize(f)) into.push_back(f);
        }
        return std::any_of(moved.begin(), moved.end(), [&](const Frame& f) {
          return f.y == top &&
                 std::any_of(grown.begin(), grown.end(), [&](const Frame& g) { return g.x == f.x; });
        });
      },
      suitetest::patienceMs);
  EXPECT_TRUE(placed) << "grown at " << describe(grown) << "; then " << describe(moved) << "; top " << top;
  EXPECT_EQ(chapterview.process.state(), QProcess::Running);
}

}  // namespace
