/*
 * Turns playback reports into watch events and answers from an in-memory history which places,
 * marks and toggles hold. Each change goes through emitEvent, which updates history_ and then
 * calls the sink, so later queries see it at once. current_ caches what the history says about the
 * playing item; code that changes one must keep the other in step. begin must come first: without
 * a current item, progress, keepPlace and ended do nothing.
 */
#include "watching.h"

#include <cstdlib>

namespace chapterview {

Watching::Watching(std::string folder, Sink sink) : folder_(std::move(folder)), sink_(std::move(sink)) {}

std::string Watching::itemOf(const std::string& chapter, const std::string& fileName) {
  return chapter + "/" + fileName;
}

// Replays the early events over the arriving history, so they win over older ones from disk. They
// bypass emitEvent because the sink has already had them. The current item's cached values are
// then looked up again, since begin may have run against an empty history.
void Watching::loaded(WatchHistory history) {
  history_ = std::move(history);
  for (const WatchEvent& e : sinceStart_) history_.apply(e);
  sinceStart_.clear();
  loaded_ = true;
  if (current_) {
    current_->keptMs = history_.resumeAt(folder_, current_->item, current_->stamp);
    current_->watched = history_.isWatched(folder_, current_->item, current_->stamp);
  }
}

WatchEvent Watching::eventFor(WatchEvent::Kind kind) const {
  WatchEvent e;
  e.kind = kind;
  e.folder = folder_;
  e.item = current_->item;
  e.stamp = current_->stamp;
  return e;
}

void Watching::emitEvent(WatchEvent e) {
  history_.apply(e);
  if (!loaded_) sinceStart_.push_back(e);
  if (sink_) sink_(e);
}

std::optional<std::int64_t> Watching::begin(const std::string& item, std::optional<FileStamp> stamp) {
  // Must run before the reset, as it reads the outgoing item's position from current_.
  keepPlace();
  current_.reset();
  if (!stamp) return std::nullopt;
  Current c;
  c.item = item;
  c.stamp = *stamp;
  c.keptMs = history_.resumeAt(folder_, item, *stamp);
  c.watched = history_.isWatched(folder_, item, *stamp);
  current_ = c;
  return c.keptMs;
}

std::optional<std::int64_t> Watching::offerForCurrent() const {
  return current_ ? current_->keptMs : std::nullopt;
}

void Watching::progress(std::int64_t positionMs, std::int64_t durationMs) {
  if (!current_) return;
  Current& c = *current_;
  c.positionMs = positionMs;
  // An unknown duration never overwrites one already learned.
  if (durationMs > 0) c.durationMs = durationMs;
  c.moved = true;
  // The flag limits this to one Watched event, however many reports follow.
  if (!c.watched && countsAsWatched(positionMs, c.durationMs)) {
    c.watched = true;
    emitEvent(eventFor(WatchEvent::Kind::Watched));
  }
  // On the way only now and then; a pause or a pick keeps the place at once.
  if (keepsResume(positionMs, c.durationMs) && std::llabs(positionMs - c.keptMs.value_or(0)) >= keepEveryMs)
    keepPlace();
}

void Watching::keepPlace() {
  if (!current_ || !current_->moved) return;
  Current& c = *current_;
  if (keepsResume(c.positionMs, c.durationMs)) {
    // A pause followed by closing at the same spot adds no second event.
    if (c.keptMs == c.positionMs) return;
    WatchEvent e = eventFor(WatchEvent::Kind::Resume);
    e.positionMs = c.positionMs;
    c.keptMs = c.positionMs;
    emitEvent(e);
  } else if (c.keptMs && c.positionMs >= minResumeMs) {
    // Seen to the closing seconds: nothing left to resume. The opening
    // seconds change nothing, so that stepping through the list on the way
    // to another item keeps every place.
    c.keptMs.reset();
    emitEvent(eventFor(WatchEvent::Kind::Forget));
  }
}

void Watching::ended() {
  if (!current_) return;
  Current& c = *current_;
  if (!c.watched) {
    c.watched = true;
    emitEvent(eventFor(WatchEvent::Kind::Watched));
  }
  if (c.keptMs) {
    c.keptMs.reset();
    emitEvent(eventFor(WatchEvent::Kind::Forget));
  }
  // Otherwise the next begin would call keepPlace and, with the duration still unknown, could
  // store the final position as a place to resume.
  c.moved = false;  // nothing more to keep until it plays again
}

bool Watching::isWatched(const std::string& item, const StampOf& stamp) const {
  if (!history_.knows(folder_, item)) return false;  // no need to look at the file
  auto s = stamp(item);
  return s && history_.isWatched(folder_, item, *s);
}

bool Watching::unmark(const std::string& item, const StampOf& stamp) {
  if (!history_.knows(folder_, item)) return false;
  const auto s = stamp(item);
  if (!s || !history_.isWatched(folder_, item, *s)) return false;
  WatchEvent e;
  e.kind = WatchEvent::Kind::Unwatched;
  e.folder = folder_;
  e.item = item;
  e.stamp = *s;
  emitEvent(e);
  // Playing on through its end marks it again.
  if (current_ && current_->item == item) current_->watched = false;
  return true;
}

bool Watching::mayHaveWatched(const std::string& chapter) const {
  // The empty name leaves the trailing slash, so "Unit 1/" does not match items of "Unit 10".
  return history_.knowsUnder(folder_, itemOf(chapter, {}));
}

bool Watching::allWatched(const std::vector<std::string>& items, const StampOf& stamp) const {
  if (items.empty()) return false;
  // A first pass through memory alone: one unknown item settles the answer before any stamp is
  // asked for.
  for (const std::string& item : items)
    if (!history_.knows(folder_, item)) return false;
  for (const std::string& item : items)
    if (!isWatched(item, stamp)) return false;
  return true;
}

std::vector<bool> Watching::chaptersSeen(const std::vector<std::string>& chapters, const ListItems& listItems,
                                         const StampOf& stamp) const {
  std::vector<bool> seen;
  seen.reserve(chapters.size());
  for (const std::string& chapter : chapters) {
    if (!mayHaveWatched(chapter)) {
      seen.push_back(false);
      continue;
    }
    std::vector<std::string> items;
    for (const std::string& name : listItems(chapter)) items.push_back(itemOf(chapter, name));
    seen.push_back(allWatched(items, stamp));
  }
  return seen;
}

bool Watching::option(const std::string& name, bool otherwise) const {
  return history_.option(name).value_or(otherwise);
}

void Watching::setOption(const std::string& name, bool on) {
  // An option never set equals neither value, so a first false is recorded too.
  if (history_.option(name) == on) return;
  WatchEvent e;
  e.kind = WatchEvent::Kind::Option;
  e.option = name;
  e.on = on;
  emitEvent(e);
}

}  // namespace chapterview
