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

std::optional<QString> openFile(QWidget* parent, const QString& title) {
  if (responder().openFile) return responder().openFile(title);
  // No filter and no existence test: any file the student names is handed on.
  QString path = QFileDialog::getOpenFileName(parent, title, QString(), QString(), nullptr,
                                              QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

void setResponder(Responder r) {
  responder() = std::move(r);
}

}  // namespace dialogs
