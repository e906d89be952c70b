// A lesson made by keyloft-make from a word processor's text (curly quotes,
// a dash, an ellipsis, a no-break space), typed into Keyloft through the X
// server: every key of its first row is judged right and shows green on the
// screen, as the tool promised by turning those characters into keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include "boardwidget.h"
#include "dialogs.h"
#include "keyloftwindow.h"
#include "patience.h"
#include "scratchfiles.h"

namespace keyloft {
namespace {

namespace fs = std::filesystem;

TEST(MadeLesson, ItsFirstRowTypesToGreen) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  QTemporaryDir runtime;
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  dialogs::setResponder({[](const QString&, const QString& text, dialogs::Icon) {
                           ADD_FAILURE() << "unexpected box: " << text.toStdString();
                         },
                         nullptr});
  QTemporaryDir base;
  const fs::path dir = QFile::encodeName(base.path()).toStdString();
  suitetest::writeFile(
      dir / "text.txt",
      "\xE2\x80\x9CIt\xE2\x80\x99s late\xE2\x80\x9D \xE2\x80\x94 she said\xE2\x80\xA6\xC2\xA0ok\n"
      "and the second row comes after it.\n");
  const auto made = suitetest::runCommand(KEYLOFT_MAKE_EXE " '" + (dir / "text.txt").string() + "' '" +
                                          (dir / "program" / "tt").string() + "' 2>&1");
  ASSERT_EQ(made.status, 0) << made.out;

  KeyloftWindow w;
  ASSERT_EQ(w.startUp(dir / "program"), std::nullopt);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w, suitetest::patienceMs));
  const std::string first = "\"It's late\" - she said... ok and the";
  const auto* row = w.form().coach.currentRow();
  ASSERT_NE(row, nullptr);
  std::string shown;
  for (const auto& c : *row) shown += c;
  ASSERT_EQ(shown, first) << "the first row as made";

  // All but the last key, so the row stays on the board to be looked at.
  const std::string typed = first.substr(0, first.size() - 1);
  ASSERT_EQ(
      QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                                    QStringLiteral("40"), QString::fromStdString(typed)}),
      0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.form().coach.x == static_cast<int>(typed.size()); }, 20000))
      << w.form().coach.x;
  EXPECT_EQ(w.form().coach.Counter_1, 0) << "no key judged wrong";
  QTest::qWait(200);
  const QImage screen = w.screen()->grabWindow(0).toImage();
  auto* board = w.findChild<BoardWidget*>(QStringLiteral("lblFromStudent8"));
  ASSERT_NE(board, nullptr);
  for (int i = 0; i < static_cast<int>(typed.size()); ++i) {
    const Cell& cell = w.form().lblFromStudent8.cell(i);
    EXPECT_EQ(cell.backColour, colours::green) << "cell " << i;
    // A corner of the cell, clear of its character, on the screen.
    const QPoint at = w.client()->mapToGlobal(QPoint(cell.rect.left + 1, cell.rect.top + 1));
    EXPECT_EQ(screen.pixelColor(at), QColor(0, 0x80, 0)) << "cell " << i;
  }
  dialogs::setResponder({});
}

}  // namespace
}  // namespace keyloft
