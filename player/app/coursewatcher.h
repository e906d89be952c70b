#pragma once
// What the player window does for a student who watches a course, beside
// what a pick does: it keeps each item's place and offers it back on the
// next pick, marks items seen through, plays the next item when one ends
// (when the student asked for that), and shows an item's subtitles.
//
// It only watches the media strip and adds its own controls to it (the
// offer, the subtitle and next-item toggles); a pick still does exactly
// what it did, and nothing here can hold the window up: the history is
// read and written on the journal's thread.
#include <QIcon>
#include <QObject>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "watching.h"

class MediaStrip;
class QLabel;
class QToolButton;

namespace chapterview {

class SubtitleOverlay;
class WatchKeeper;

class CourseWatcher : public QObject {
  Q_OBJECT
 public:
  // contentFolder: native bytes. logPath: the journal's file; empty for the
  // one the environment names.
  CourseWatcher(MediaStrip* strip, const std::string& contentFolder, const std::string& logPath = {},
                QObject* parent = nullptr);
  ~CourseWatcher() override;

  // A pick has just set this item playing.
  void picked(const std::string& chapter, const std::string& name);
  // Keeps the current item's place now (the window closes).
  void keepPlace();

  bool isWatched(const std::string& chapter, const std::string& name) const;
  // False at once, without listing it, for a chapter nothing is known of.
  bool mayHaveWatched(const std::string& chapter) const;
  // Watching::chaptersSeen with the files' stamps as they are now.
  std::vector<bool> chaptersSeen(const std::vector<std::string>& chapters,
                                 const Watching::ListItems& listItems) const;
  static QIcon watchedIcon();

  // Takes the item's watched mark away, as the student asked.
  bool unmark(const std::string& chapter, const std::string& name);

  // The offer's key: goes to the remembered place while it is offered. The
  // offer stands while the item plays on from its start: until the student
  // moves in it, it plays past the place, ends, or another item is picked.
  bool takeOffer();
  bool isOffering() const;
  bool playsNext() const;

  SubtitleOverlay& subtitles() { return *overlay_; }
  WatchKeeper& keeper() { return *keeper_; }
  QToolButton* offerButton() const { return offer_; }
  QToolButton* subtitlesButton() const { return cc_; }
  QToolButton* nextButton() const { return next_; }
  // Shown while places and marks cannot be kept.
  QLabel* notKeptLine() const { return notKept_; }

  // How often the place of a playing item is looked at.
  static constexpr int progressMs = 1000;

 signals:
  // Marks may have changed: an item was seen through, or the history arrived.
  void marksChanged();
  // An item played to its end while the next-item toggle is on.
  void nextWanted();

 private:
  void progress();
  void stateChanged(int state);
  void showOffer();
  void withdrawOffer();
  void showSubtitleState();

  MediaStrip* strip_;
  std::string folder_;
  std::string chapter_, name_;  // the item picked last
  std::unique_ptr<WatchKeeper> keeper_;
  std::unique_ptr<SubtitleOverlay> overlay_;
  QToolButton* offer_;
  QToolButton* cc_;
  QToolButton* next_;
  QLabel* notKept_;
  QTimer progressTimer_;
  // The pick may still get its offer: nothing has moved the item from its
  // start yet (the history may arrive after the pick).
  bool offerable_ = false;
  qint64 offeredMs_ = -1;
};

}  // namespace chapterview
