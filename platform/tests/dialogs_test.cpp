// The open-file dialog as the student meets it: every file listed, no
// file-type choice, and a typed name handed on whether or not it exists.
#include "dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

struct Seen {
  bool typeChoiceShown = true;
  QString title, refusal;
};

// Runs `act` on the open dialog once it shows.
void whenShown(std::function<void(QFileDialog*)> act) {
  QTimer::singleShot(0, [act] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
      act(dialog);
    else
      whenShown(act);
  });
}

// Types `name` into the dialog and confirms it with Enter. A box that
// refuses the name is noted and closed, and the dialog cancelled.
void answerWith(const QString& name, Seen& seen) {
  whenShown([name, &seen](QFileDialog* dialog) {
    seen.title = dialog->windowTitle();
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    seen.typeChoiceShown = types && types->isVisible();
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    QTimer::singleShot(0, [dialog, &seen] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        seen.refusal = box->text();
        box->reject();
        dialog->reject();
      }
    });
    QTest::keyClick(edit, Qt::Key_Return);
  });
}

TEST(OpenFileDialog, HandsOnANameThatDoesNotExistAndOffersNoFileType) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString missing = dir.filePath(QStringLiteral("no such song.mp3"));
  Seen seen;
  answerWith(missing, seen);
  const auto chosen = dialogs::openFile(nullptr, QStringLiteral("Select media file"));
  EXPECT_EQ(seen.refusal.toStdString(), "");
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->toStdString(), missing.toStdString());
  EXPECT_EQ(seen.title.toStdString(), "Select media file");
  EXPECT_FALSE(seen.typeChoiceShown);
}

TEST(OpenFileDialog, CancelGivesNothing) {
  whenShown([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_FALSE(dialogs::openFile(nullptr, QStringLiteral("Select media file")).has_value());
}

}  // namespace
