#include "watchkeeper.h"

#include <cstdlib>
#include <filesystem>

namespace chapterview {

namespace {

// The same course reached through a link or a relative path is one course.
std::string realFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::canonical(folder, ec);
  if (ec) p = std::filesystem::absolute(folder, ec);
  return ec ? folder : p.string();
}

}  // namespace

WatchKeeper::WatchKeeper(const std::string& contentFolder, QObject* parent)
    : WatchKeeper(contentFolder, chapterview::watchLogPath(), parent) {}

WatchKeeper::WatchKeeper(const std::string& contentFolder, const std::string& logPath, QObject* parent)
    : QObject(parent), folder_(realFolder(contentFolder)) {
  watching_ = std::make_unique<chapterview::Watching>(folder_, [this](const chapterview::WatchEvent& e) {
    if (journal_) journal_->append(e);
    if (e.kind == chapterview::WatchEvent::Kind::Watched ||
        e.kind == chapterview::WatchEvent::Kind::Unwatched)
      emit watchedMarked();
  });
  // Called on the journal's thread, and never once the journal is gone,
  // which it is before this object.
  journal_ = std::make_unique<chapterview::WatchJournal>(
      logPath,
      [this](chapterview::LoadedHistory h) {
        QMetaObject::invokeMethod(
            this,
            [this, history = std::move(h.history)]() mutable {
              watching_->loaded(std::move(history));
              emit historyLoaded();
            },
            Qt::QueuedConnection);
      },
      [this](std::string problem) {
        QMetaObject::invokeMethod(
            this, [this, why = QString::fromStdString(problem)] { emit keepingFailed(why); },
            Qt::QueuedConnection);
      });
}

WatchKeeper::~WatchKeeper() {
  journal_.reset();
}

}  // namespace chapterview
