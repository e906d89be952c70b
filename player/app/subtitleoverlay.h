#pragma once
// Subtitle lines over the bottom of a video picture, in step with the
// player: the position is read on a short timer while a track is loaded, so
// playing, pausing and seeking all show the right line without any signal
// from the player.
//
// The picture is a native window of the media framework's, which covers
// every widget Qt paints into its parent; the line is therefore a native
// window of its own, stacked over the picture, white on a black box. It
// lives inside the surface, so it goes with it into full screen, and its
// type grows with the surface.
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "subtitles.h"

class SubtitleOverlay : public QObject {
  Q_OBJECT
 public:
  // position: the player's position in milliseconds, read on each tick.
  explicit SubtitleOverlay(std::function<qint64()> position, QObject* parent = nullptr);
  ~SubtitleOverlay() override;

  // The picture to show the lines over; null hides them until another comes.
  void attach(QWidget* surface);
  void setSubtitles(chapterview::Subtitles subtitles);
  void clear() { setSubtitles({}); }
  bool hasSubtitles() const { return !subtitles_.empty(); }
  // The student's toggle: hidden lines still follow the player, so they
  // show at once when turned on again.
  void setShown(bool on);
  bool isShown() const { return shown_; }

  // The line for the player's position at the last tick, shown or hidden.
  QString currentText() const { return text_; }
  // What the student sees: the line when it shows, else empty.
  QString shownText() const { return label_ && label_->isVisible() ? label_->text() : QString(); }
  QLabel* label() const { return label_; }

  static constexpr int tickMs = 40;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void tick();
  void place();

  std::function<qint64()> position_;
  chapterview::Subtitles subtitles_;
  QPointer<QWidget> surface_;
  QPointer<QLabel> label_;
  QTimer timer_;
  QString text_;
  bool shown_ = true;
};
