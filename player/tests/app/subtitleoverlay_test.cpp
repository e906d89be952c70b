// The subtitle line over a picture: it follows the position it is given,
// hides with the toggle and with the picture, and sits at the bottom,
// centred, inside the picture.
#include "subtitleoverlay.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

namespace {

const char* kSrt =
    "1\n00:00:01,000 --> 00:00:02,000\nfirst line\n\n"
    "2\n00:00:03,000 --> 00:00:05,000\nsecond\ntwo lines\n";

class Overlay : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = std::make_unique<QWidget>();
    surface_->resize(400, 300);
    surface_->show();
    overlay_.attach(surface_.get());
    overlay_.setSubtitles(chapterview::parseSrt(kSrt));
  }
  // Waits for the line the position shows; a bound, not a measurement.
  bool shows(qint64 at, const QString& text) {
    position_ = at;
    return QTest::qWaitFor([&] { return overlay_.shownText() == text; }, 5000);
  }
  qint64 position_ = 0;
  std::unique_ptr<QWidget> surface_;
  SubtitleOverlay overlay_{[this] { return position_; }};
};

TEST_F(Overlay, FollowsThePositionBackAndForth) {
  const std::pair<qint64, const char*> rows[] = {
      {0, ""},    {1000, "first line"},        {1999, "first line"},
      {2000, ""}, {4000, "second\ntwo lines"}, {1500, "first line"},  // sought back
      {9000, ""},
  };
  for (const auto& [at, text] : rows) EXPECT_TRUE(shows(at, QString::fromUtf8(text))) << "at " << at;
}

TEST_F(Overlay, SitsCentredAtTheBottomOfThePicture) {
  ASSERT_TRUE(shows(1500, QStringLiteral("first line")));
  const QRect r = overlay_.label()->geometry();
  EXPECT_EQ(overlay_.label()->parentWidget(), surface_.get());
  EXPECT_TRUE(overlay_.label()->testAttribute(Qt::WA_NativeWindow));
  EXPECT_TRUE(QRect(0, 0, 400, 300).contains(r))
      << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
  EXPECT_GT(r.top(), 300 / 2);
  EXPECT_NEAR(r.center().x(), 200, 2);
  surface_->resize(1600, 1000);  // full screen: larger type, still inside
  QTest::qWait(SubtitleOverlay::tickMs * 3);
  const QRect big = overlay_.label()->geometry();
  EXPECT_GT(big.height(), r.height());
  EXPECT_TRUE(QRect(0, 0, 1600, 1000).contains(big));
  EXPECT_NEAR(big.center().x(), 800, 2);
}

// Hidden lines still follow the player, and show again at once.
TEST_F(Overlay, TheToggleAndAHiddenPictureHideTheLine) {
  ASSERT_TRUE(shows(1500, QStringLiteral("first line")));
  overlay_.setShown(false);
  EXPECT_TRUE(shows(4000, QString()));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return overlay_.currentText() == QStringLiteral("second\ntwo lines"); }, 5000));
  overlay_.setShown(true);
  EXPECT_EQ(overlay_.shownText(), QStringLiteral("second\ntwo lines"));
  surface_->hide();
  EXPECT_EQ(overlay_.shownText(), QString());
  surface_->show();
  EXPECT_TRUE(shows(4000, QStringLiteral("second\ntwo lines")));
}

// A new picture takes the line along; a picture that goes away takes its
// line with it, and a clip without subtitles shows none.
TEST_F(Overlay, FollowsItsPictureAndOutlivesIt) {
  ASSERT_TRUE(shows(1500, QStringLiteral("first line")));
  auto next = std::make_unique<QWidget>();
  next->resize(300, 200);
  next->show();
  overlay_.attach(next.get());
  EXPECT_TRUE(shows(1500, QStringLiteral("first line")));
  EXPECT_EQ(overlay_.label()->parentWidget(), next.get());
  EXPECT_EQ(surface_->findChildren<QLabel*>().size(), 0);
  next.reset();
  QTest::qWait(SubtitleOverlay::tickMs * 3);
  EXPECT_EQ(overlay_.shownText(), QString());
  overlay_.attach(surface_.get());
  overlay_.clear();
  EXPECT_TRUE(shows(1500, QString()));
  EXPECT_FALSE(overlay_.hasSubtitles());
}

}  // namespace
