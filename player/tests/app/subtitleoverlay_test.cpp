// The subtitle line handed to the picture: it follows the position it is
// given, back and forth, hides with the toggle, and is handed over only when
// it changes, so the picture is not redrawn on every tick.
#include "subtitleoverlay.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>

#include "patience.h"

using chapterview::SubtitleOverlay;

namespace {

const char* kSrt =
    "1\n00:00:01,000 --> 00:00:02,000\nfirst line\n\n"
    "2\n00:00:03,000 --> 00:00:05,000\nsecond\ntwo lines\n";

class Overlay : public ::testing::Test {
 protected:
  void SetUp() override { overlay_.setSubtitles(chapterview::parseSrt(kSrt)); }
  // Waits for the line the position shows; a bound, not a measurement.
  bool shows(qint64 at, const QString& text) {
    position_ = at;
    return QTest::qWaitFor([&] { return picture_ == text && overlay_.shownText() == text; },
                           suitetest::patienceMs);
  }
  qint64 position_ = 0;
  QString picture_;
  QStringList given_;
  SubtitleOverlay overlay_{[this] { return position_; },
                           [this](const QString& line) {
                             picture_ = line;
                             given_ << line;
                           }};
};

TEST_F(Overlay, FollowsThePositionBackAndForth) {
  const std::pair<qint64, const char*> rows[] = {
      {0, ""},    {1000, "first line"},        {1999, "first line"},
      {2000, ""}, {4000, "second\ntwo lines"}, {1500, "first line"},  // sought back
      {9000, ""},
  };
  for (const auto& [at, text] : rows) EXPECT_TRUE(shows(at, QString::fromUtf8(text))) << "at " << at;
  // Each change once, however many ticks each line lasted.
  const QStringList changes = {QStringLiteral("first line"), QString(), QStringLiteral("second\ntwo lines"),
                               QStringLiteral("first line"), QString()};
  EXPECT_EQ(given_, changes);
}

// Hidden lines still follow the player, and show again at once.
TEST_F(Overlay, TheToggleHidesTheLine) {
  ASSERT_TRUE(shows(1500, QStringLiteral("first line")));
  overlay_.setShown(false);
  EXPECT_TRUE(shows(4000, QString()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return overlay_.currentText() == QStringLiteral("second\ntwo lines"); },
                              suitetest::patienceMs));
  overlay_.setShown(true);
  EXPECT_EQ(picture_, QStringLiteral("second\ntwo lines"));
}

// A clip without subtitles takes the last clip's line away, and an overlay
// that goes leaves no line behind on the picture.
TEST_F(Overlay, ANewClipAndTheEndClearTheLine) {
  ASSERT_TRUE(shows(1500, QStringLiteral("first line")));
  overlay_.clear();
  EXPECT_EQ(picture_, QString());
  EXPECT_FALSE(overlay_.hasSubtitles());
  QString last = QStringLiteral("unset");
  {
    SubtitleOverlay other([] { return 1500; }, [&](const QString& line) { last = line; });
    other.setSubtitles(chapterview::parseSrt(kSrt));
    EXPECT_EQ(last, QStringLiteral("first line"));
  }
  EXPECT_EQ(last, QString());
}

}  // namespace
