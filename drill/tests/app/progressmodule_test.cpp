// Help > Progress without its module: a module that is missing, is not a
// library, is cut short or lacks the entry point gives a message box saying so, no
// window and nothing of Qt Charts loaded, and the drill goes on; once the
// module is there the same menu item opens the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs.h"
#include "keyboardview.h"
#include "keyloftwindow.h"
#include "lessonfolder.h"
#include "moduleloader.h"
#include "progressview.h"
#include "scratchfolder.h"

namespace keyloft {
namespace {

bool chartsMapped() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Charts");
}

TEST(ProgressModule, AMessageInPlaceOfTheWindowUntilTheModuleIsThere) {
  QTemporaryDir runtime, data;
  ASSERT_TRUE(runtime.isValid() && data.isValid());
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  std::vector<QString> boxes;
  dialogs::setResponder(
      {[&](const QString&, const QString& text, dialogs::Icon) { boxes.push_back(text); }, nullptr});

  const suitetest::ScratchFolder dir("progress-module");
  const std::filesystem::path notALibrary = dir.write(kProgressModuleFileName,
                                                      "\x7f"
                                                      "ELF but nothing after it\n");
  // A copy cut short, as a broken download or a full disc leaves it.
  const std::filesystem::path cut = dir / "cut" / kProgressModuleFileName;
  std::filesystem::create_directory(cut.parent_path());
  std::filesystem::copy_file(progressModule().file(), cut);
  std::filesystem::resize_file(cut, 8000);
  const struct {
    const char* what;
    std::filesystem::path file;
  } broken[] = {{"missing", dir / "absent" / kProgressModuleFileName},
                {"not a library", notALibrary},
                {"cut short", cut},
                {"no entry point", WITHOUT_ENTRY}};

  suitetest::LessonFolder lesson("abc\r\n");
  KeyloftWindow w;
  w.keepHistory(std::filesystem::path(QFile::encodeName(data.path()).toStdString()) / "history.jsonl");
  ASSERT_EQ(w.startUp(lesson.path()), std::nullopt);
  QAction* progress = w.findChild<QAction*>(QStringLiteral("mnuProgress"));
  for (const auto& c : broken) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    progressModule().setFile(c.file);
    progress->trigger();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Keyloft cannot show your progress")))
        << boxes[0].toStdString();
    // and, for whoever looks into it, which file and why
    EXPECT_TRUE(boxes[0].contains(QString::fromStdString(c.file.native()))) << boxes[0].toStdString();
    EXPECT_EQ(w.progressWindow(), nullptr);
    EXPECT_FALSE(chartsMapped());
  }
  // The drill goes on as ever.
  QTest::keyClicks(w.findChild<QWidget*>(QStringLiteral("textBox2")), QStringLiteral("abc"));
  EXPECT_FALSE(w.form().coach.KB_ActiveFlag) << "the lesson ended";

  // The module beside this test, as beside the program.
  boxes.clear();
  progressModule().setFile({});
  EXPECT_EQ(progressModule().file().parent_path(),
            std::filesystem::read_symlink("/proc/self/exe").parent_path());
  progress->trigger();
  EXPECT_TRUE(boxes.empty());
  ASSERT_NE(w.progressWindow(), nullptr);
  EXPECT_TRUE(w.progressWindow()->isVisible());
  auto* status = w.progressWindow()->findChild<QLabel*>(QStringLiteral("progressStatus"));
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return status->text() == QStringLiteral("One run of this lesson"); }))
      << status->text().toStdString();
  EXPECT_TRUE(chartsMapped());
  w.progressWindow()->close();
  dialogs::setResponder({});
}

// Help > Keyboard lives in the same module: without it a message box, the
// item left unticked and no window; with it the window.
TEST(ProgressModule, TheKeyboardSaysSoWithoutTheModule) {
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  std::vector<QString> boxes;
  dialogs::setResponder(
      {[&](const QString&, const QString& text, dialogs::Icon) { boxes.push_back(text); }, nullptr});
  const suitetest::ScratchFolder dir("keyboard-module");
  suitetest::LessonFolder lesson("abc\r\n");
  KeyloftWindow w;
  ASSERT_EQ(w.startUp(lesson.path()), std::nullopt);
  QAction* keyboard = w.findChild<QAction*>(QStringLiteral("mnuKeyboard"));
  keyboardModule().setFile(dir / "absent" / kProgressModuleFileName);
  keyboard->trigger();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Keyloft cannot show the keyboard")))
      << boxes[0].toStdString();
  EXPECT_FALSE(keyboard->isChecked());
  EXPECT_EQ(w.keyboardWindow(), nullptr);

  boxes.clear();
  keyboardModule().setFile({});
  keyboard->trigger();
  EXPECT_TRUE(boxes.empty());
  ASSERT_NE(w.keyboardWindow(), nullptr);
  EXPECT_TRUE(keyboard->isChecked());
  // Off the X server the board is the US one.
  EXPECT_TRUE(w.keyboardWindow()->windowTitle().endsWith(QStringLiteral("English (US)")));
  keyboard->trigger();
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.keyboardWindow() == nullptr; }));
  dialogs::setResponder({});
}

}  // namespace
}  // namespace keyloft
