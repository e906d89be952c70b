/*
 * Turns the player's position into the line to draw. The timer, a new track and the toggle all go
 * through tick(), which calls show_ only when the outgoing line differs from the last one given.
 */
#include "subtitleoverlay.h"

namespace chapterview {

SubtitleOverlay::SubtitleOverlay(std::function<qint64()> position, std::function<void(const QString&)> show,
                                 QObject* parent)
    : QObject(parent), position_(std::move(position)), show_(std::move(show)) {
  timer_.setInterval(tickMs);
  connect(&timer_, &QTimer::timeout, this, &SubtitleOverlay::tick);
}

SubtitleOverlay::~SubtitleOverlay() {
  // Takes the line off the picture, so show_ must still be callable while the overlay is
  // destroyed.
  if (!given_.isEmpty() && show_) show_(QString());
}

void SubtitleOverlay::setSubtitles(chapterview::Subtitles subtitles) {
  subtitles_ = std::move(subtitles);
  if (subtitles_.empty())
    timer_.stop();
  else if (!timer_.isActive())
    timer_.start();
  // The timer may just have been stopped, so this direct call is what removes the old line.
  tick();
}

void SubtitleOverlay::setShown(bool on) {
  shown_ = on;
  tick();
}

void SubtitleOverlay::tick() {
  text_ =
      subtitles_.empty() ? QString() : QString::fromStdString(subtitles_.textAt(position_ ? position_() : 0));
  const QString out = shown_ ? text_ : QString();
  if (out == given_) return;
  given_ = out;
  if (show_) show_(out);
}

}  // namespace chapterview
