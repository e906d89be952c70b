// The strip's player: one for every item, made by the media module, and one
// video surface that shows every item's picture.
#include <QLayout>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "mediamodule.h"
#include "mediaparts.h"
#include "mediastrip.h"

void MediaStrip::preparePlayer() {
  if (!player_) QTimer::singleShot(0, this, &MediaStrip::makePlayer);
}

void MediaStrip::makePlayer() {
  if (player_) return;
  player_ = media::makePlayer(this, [this] { playerChanged(); });
  if (!player_) return;  // no module: the item cannot play, the controls stay as they are
  player_->setVolume(static_cast<float>(volume_->value() / 100.0));
  player_->setMuted(muted_);
  if (rate_ != 1.0) player_->setPlaybackRate(rate_);
  makeSurface();
}

// The surface comes once the player's thread has the media framework up:
// made before, it would wait on the framework's start (and so on the sound
// server) here. Until then the black placeholder keeps its place.
void MediaStrip::makeSurface() {
  if (surface_ || layout_ != Layout::VideoAbove || !player_ || !player_->report().ready) return;
  surface_ = media::blackArea(player_->makeSurface(this));
  surface_->setObjectName(QStringLiteral("videoArea"));
  surface_->setFocusPolicy(Qt::ClickFocus);
  const bool hadFocus = video_->hasFocus();
  delete layout()->replaceWidget(video_, surface_);
  delete video_;  // the black placeholder of the time before the first item
  video_ = surface_;
  // The layout would show it only once the event loop runs again.
  surface_->show();
  if (hadFocus) surface_->setFocus();
  if (!subtitle_.isEmpty()) player_->setSubtitleText(subtitle_);
  watchKeys();
}

// The player moved on: the bar, the time and the status follow.
void MediaStrip::playerChanged() {
  makeSurface();
  const media::PlayerReport st = player_->report();
  failed_ = !st.opening && (st.error || st.loading == media::Loading::Invalid);
  seek_->setRange(0, static_cast<int>(std::min<qint64>(st.duration, INT_MAX)));
  if (!seek_->isSliderDown()) {
    const QSignalBlocker quiet(seek_);
    seek_->setValue(static_cast<int>(std::min<qint64>(st.position, INT_MAX)));
  }
  showTime(st.position);
  refresh();
}
