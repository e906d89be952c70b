#pragma once
// The watch history in the window's thread: the journal reads and writes on
// its own thread, and what it read arrives here as a queued call, so the
// window takes it between two events and never waits for the disk.
#include <QObject>
#include <memory>
#include <string>

#include "watching.h"
#include "watchjournal.h"

namespace chapterview {

class WatchKeeper : public QObject {
  Q_OBJECT
 public:
  // contentFolder: native bytes; the history keys items by its real path.
  // logPath: the journal's file; by default the one the environment names.
  explicit WatchKeeper(const std::string& contentFolder, QObject* parent = nullptr);
  WatchKeeper(const std::string& contentFolder, const std::string& logPath, QObject* parent = nullptr);
  ~WatchKeeper() override;

  chapterview::Watching& watching() { return *watching_; }
  const chapterview::Watching& watching() const { return *watching_; }
  const std::string& folder() const { return folder_; }
  // Why nothing is kept, or empty.
  std::string problem() const { return journal_->problem(); }
  // For tests: waits until what was handed on is written.
  bool waitWritten(int ms) { return journal_->waitWritten(std::chrono::milliseconds(ms)); }

 signals:
  void historyLoaded();
  // An item was seen through just now, or its mark taken away.
  void watchedMarked();
  // Places and marks cannot be kept, and why; empty once they are again.
  void keepingFailed(const QString& why);

 private:
  std::string folder_;
  std::unique_ptr<chapterview::Watching> watching_;
  std::unique_ptr<chapterview::WatchJournal> journal_;
};

}  // namespace chapterview
