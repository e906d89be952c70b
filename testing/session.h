#pragma once
// What a test of a real window stands in for: the user's session. A runtime
// folder of the test's own (the single-copy lock goes there, so no other copy
// of a program interferes), and the message boxes and the open-file dialog
// answered by the test, which keeps what they said.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "dialogs.h"
#include "scratchfolder.h"

namespace suitetest {

struct ShownBox {
  QString title, text;
  dialogs::Icon icon;
};

class Session {
 public:
  enum class Boxes { Keep, Fail };

  // With Boxes::Fail any message box fails the test that shows it.
  explicit Session(Boxes boxes = Boxes::Keep) : runtime_("runtime", ScratchFolder::Place::ShortPath) {
    // The runtime folder must be the user's alone, or Qt looks for another.
    chmod(runtime_.path().c_str(), S_IRWXU);
    oldRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    hadRuntime_ = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime_.path().native()));
    dialogs::setResponder({[this, boxes](const QString& title, const QString& text, dialogs::Icon icon) {
                             if (boxes == Boxes::Fail)
                               ADD_FAILURE() << "unexpected box: " << text.toStdString();
                             shown << ShownBox{title, text, icon};
                           },
                           [this](const QString& title) {
                             dialogTitles << title;
                             return nextFile;
                           }});
  }
  ~Session() {
    dialogs::setResponder({});
    if (hadRuntime_)
      qputenv("XDG_RUNTIME_DIR", oldRuntime_);
    else
      qunsetenv("XDG_RUNTIME_DIR");
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const ScratchFolder& runtime() const { return runtime_; }

  QList<ShownBox> shown;            // every message box, in order
  QList<QString> dialogTitles;      // every open-file dialog, by its title
  std::optional<QString> nextFile;  // what the open-file dialog answers

 private:
  ScratchFolder runtime_;
  QByteArray oldRuntime_;
  bool hadRuntime_ = false;
};

}  // namespace suitetest
