#pragma once
// Message boxes and the open-file dialog of both programs. They go through
// here so a test can answer them: with a responder set, nothing is shown and
// the responder gets the call instead.
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace dialogs {

enum class Icon { None, Information, Stop };

// Modal box with an OK button only; returns when it is confirmed.
void messageBox(QWidget* parent, const QString& title, const QString& text, Icon icon);

// A modal question with Yes and No buttons, No the default; true for Yes.
bool question(QWidget* parent, const QString& title, const QString& text);

// The open-file dialog: all files, single selection, no existence test.
// Nothing when it is cancelled.
std::optional<QString> openFile(QWidget* parent, const QString& title);

// Each function set answers its kind of dialog; one left empty shows the real
// one. Initialised here, so a test names only the ones it answers.
struct Responder {
  std::function<void(const QString& title, const QString& text, Icon icon)> message = nullptr;
  std::function<std::optional<QString>(const QString& title)> openFile = nullptr;
  std::function<bool(const QString& title, const QString& text)> question = nullptr;
};

// Set by tests; an empty responder restores the real dialogs.
void setResponder(Responder r);

}  // namespace dialogs
