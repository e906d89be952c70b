// What a board widget paints, pixel by pixel where it matters: back colours,
// the marker's border, the "&" convention, captions from the top-left, and
// a changed cell repainting only itself.
#include "boardwidget.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPaintEvent>
#include <QTest>

#include "clsdisplay.h"
#include "patience.h"
#include "qtprinters.h"

namespace keyloft {
namespace {

QColor rgb(Colour c) {
  return QColor(red(c), greenOf(c), blueOf(c));
}

// A black window-sized parent, as the drill window is, with one lesson-row board.
struct Fixture {
  Fixture() {
    parent.resize(989, 184);
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, Qt::black);
    parent.setPalette(pal);
    parent.setAutoFillBackground(true);
    clsDisplay::build(board, layouts::fromCoach7);
  }
  QImage shot() { return parent.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QRect rect(int i) const {
    const Rect& r = board.cell(i).rect;
    return QRect(r.left, r.top, r.width, r.height);
  }
  // Pixels inside cell i that are not its back colour.
  int inked(const QImage& img, int i, QRect* bounds = nullptr) const {
    const QRect r = rect(i);
    const QRgb back = rgb(board.cell(i).backColour).rgb();
    int n = 0;
    QRect b;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (img.pixel(x, y) != back) {
          ++n;
          b |= QRect(x, y, 1, 1);
        }
    if (bounds) *bounds = b;
    return n;
  }

  QWidget parent;
  Board board;
  BoardWidget* widget = new BoardWidget(board, &parent);
};

TEST(BoardWidget, CoversItsCellsAndPaintsTheirColours) {
  Fixture f;
  EXPECT_EQ(f.widget->geometry(), QRect(3, 26, 24 * 40 + 23, 36));
  f.board.setBackColour(2, colours::deepPink);
  f.board.setBackColour(3, colours::green);
  f.board.setVisible(5, false);
  const QImage img = f.shot();
  for (int i : {0, 1, 4, 6, 40})
    EXPECT_EQ(QColor(img.pixel(f.rect(i).center())), rgb(colours::darkGreen)) << "cell " << i;
  EXPECT_EQ(QColor(img.pixel(f.rect(2).center())), rgb(colours::deepPink));
  EXPECT_EQ(QColor(img.pixel(f.rect(3).center())), rgb(colours::green));
  // A hidden cell paints nothing; the 1-unit gaps between cells show the window.
  EXPECT_EQ(QColor(img.pixel(f.rect(5).center())), QColor(Qt::black));
  EXPECT_EQ(QColor(img.pixel(f.rect(0).right() + 1, f.rect(0).center().y())), QColor(Qt::black));
}

TEST(BoardWidget, BorderIsOneLineAlongTheEdges) {
  Fixture f;
  f.board.setBackColour(4, colours::lightGreen);
  f.board.setBorder(4, true);
  const QImage img = f.shot();
  const QRect r = f.rect(4);
  const QRect plain = f.rect(3);
  for (QPoint edge : {QPoint(r.left(), r.center().y()), QPoint(r.right(), r.center().y()),
                      QPoint(r.center().x(), r.top()), QPoint(r.center().x(), r.bottom())})
    EXPECT_EQ(QColor(img.pixel(edge)), QColor(Qt::black)) << edge.x() << ',' << edge.y();
  EXPECT_EQ(QColor(img.pixel(r.left() + 1, r.center().y())), rgb(colours::lightGreen));
  EXPECT_EQ(QColor(img.pixel(plain.left(), plain.center().y())), rgb(colours::darkGreen));
}

TEST(BoardWidget, CaptionsFollowTheAccessKeyConvention) {
  Fixture f;
  f.board.setCaption(0, "&");
  f.board.setCaption(1, "&&");
  f.board.setCaption(2, " ");
  f.board.setCaption(3, "W");
  const QImage img = f.shot();
  EXPECT_EQ(f.inked(img, 0), 0) << "a lone & marks an access key and shows nothing";
  EXPECT_GT(f.inked(img, 1), 10) << "&& shows one &";
  EXPECT_EQ(f.inked(img, 2), 0);
  EXPECT_GT(f.inked(img, 3), 10);
}

TEST(BoardWidget, CaptionStartsAtTheCellsTopLeftInItsColour) {
  Fixture f;
  f.board.setCaption(6, "W");
  const QImage img = f.shot();
  QRect ink;
  ASSERT_GT(f.inked(img, 6, &ink), 10);
  const QRect r = f.rect(6);
  // Left-aligned and not centred: the glyph hugs the top-left corner of a
  // 23 x 36 cell and leaves its lower part empty.
  EXPECT_LE(ink.left() - r.left(), 2);
  EXPECT_LE(ink.top() - r.top(), 6);
  EXPECT_LT(ink.bottom(), r.top() + 22);
  bool textColour = false;
  for (int y = ink.top(); y <= ink.bottom(); ++y)
    for (int x = ink.left(); x <= ink.right(); ++x)
      textColour |= img.pixel(x, y) == rgb(colours::lightOrange).rgb();
  EXPECT_TRUE(textColour);
}

TEST(BoardWidget, ArialStandsInAtItsPixelSize) {
  const QFont f14 = cellFont({"Arial", 14, true});
  EXPECT_EQ(QFontInfo(f14).family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(f14.pixelSize(), 19);
  EXPECT_TRUE(f14.bold());
  EXPECT_EQ(cellFont({"Arial", 10, true}).pixelSize(), 13);
  EXPECT_EQ(cellFont({"MS Sans Serif", 9.75, true}).pixelSize(), 13);
}

// Records the region of every paint the widget gets.
struct PaintSpy : QObject {
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
  QRegion painted;
};

TEST(BoardWidget, AChangedCellRepaintsOnlyItself) {
  Fixture f;
  f.parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.parent, suitetest::patienceMs));
  QCoreApplication::processEvents();
  PaintSpy spy;
  f.widget->installEventFilter(&spy);
  f.board.setCaption(7, "x");
  f.board.setBackColour(7, colours::green);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !spy.painted.isEmpty(); }));
  EXPECT_EQ(spy.painted.boundingRect(), f.widget->cellRect(7));
  // A cell blanked and written back before the handler returns looks as it
  // did: nothing to repaint. Another one changed beside it still is.
  spy.painted = QRegion();
  f.board.setCaption(7, " ");
  f.board.setCaption(7, "x");
  f.board.setCaption(9, "y");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !spy.painted.isEmpty(); }));
  EXPECT_EQ(spy.painted.boundingRect(), f.widget->cellRect(9));
}

}  // namespace
}  // namespace keyloft
