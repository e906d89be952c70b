#include "dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace dialogs {
namespace {

Responder& responder() {
  static Responder r;
  return r;
}

}  // namespace

void messageBox(QWidget* parent, const QString& title, const QString& text, Icon icon) {
  // Each hook counts on its own: with only message set, openFile still shows the real dialog.
  if (responder().message) {
    responder().message(title, text, icon);
    return;
  }
  QMessageBox box(parent);
  box.setWindowTitle(title);
  box.setText(text);
  box.setIcon(icon == Icon::Stop          ? QMessageBox::Critical
              : icon == Icon::Information ? QMessageBox::Information
                                          : QMessageBox::NoIcon);
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

bool question(QWidget* parent, const QString& title, const QString& text) {
  if (responder().question) return responder().question(title, text);
  QMessageBox box(parent);
  box.setWindowTitle(title);
  box.setText(text);
  box.setIcon(QMessageBox::Question);
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

std::optional<QString> openFile(QWidget* parent, const QString& title) {
  if (responder().openFile) return responder().openFile(title);
  // Qt's own dialog, not the desktop's: only it can take a name that does
  // not exist and go without a file-type choice. Any name the student gives
  // is handed on; the player says when it cannot play it.
  QFileDialog dialog(parent, title);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setLabelText(QFileDialog::Accept, QFileDialog::tr("&Open"));
  // These are object names of widgets inside Qt's own dialog. One that is not found is passed
  // over, and the dialog then merely shows that widget.
  for (const char* name : {"fileTypeCombo", "fileTypeLabel"})
    if (auto* w = dialog.findChild<QWidget*>(QString::fromLatin1(name))) w->hide();
  // Cancelling and accepting without a name both end as nothing, so a path from the real dialog is
  // never empty.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  QString path = dialog.selectedFiles().constFirst();
  if (path.isEmpty()) return std::nullopt;
  return path;
}

void setResponder(Responder r) {
  responder() = std::move(r);
}

}  // namespace dialogs
