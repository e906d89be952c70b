#pragma once
// Subtitle lines over the bottom of a video picture, in step with the
// player: the position is read on a short timer while a track is loaded, so
// playing, pausing and seeking all show the right line without any signal
// from the player.
//
// The line is handed to the picture itself, which draws it over the video
// at the bottom, in a size that follows the picture's, full screen too. A
// widget laid over the picture would need a native window of its own, and
// native windows among the player window's widgets stack the picture under
// them.
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "subtitles.h"

namespace chapterview {

class SubtitleOverlay : public QObject {
  Q_OBJECT
 public:
  // position: the player's position in milliseconds, read on each tick;
  // show: gives the picture the line to draw, empty for none.
  SubtitleOverlay(std::function<qint64()> position, std::function<void(const QString&)> show,
                  QObject* parent = nullptr);
  ~SubtitleOverlay() override;

  void setSubtitles(chapterview::Subtitles subtitles);
  void clear() { setSubtitles({}); }
  bool hasSubtitles() const { return !subtitles_.empty(); }
  // The student's toggle: hidden lines still follow the player, so they
  // show at once when turned on again.
  void setShown(bool on);

  // The line for the player's position at the last tick, shown or hidden.
  QString currentText() const { return text_; }
  // What the picture was last given to draw.
  QString shownText() const { return given_; }

  static constexpr int tickMs = 40;

 private:
  void tick();

  std::function<qint64()> position_;
  std::function<void(const QString&)> show_;
  chapterview::Subtitles subtitles_;
  QTimer timer_;
  QString text_;
  QString given_;
  bool shown_ = true;
};

}  // namespace chapterview
