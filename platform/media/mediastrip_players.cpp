// The strip's player: one for every item, on a thread of its own, and one
// video surface that shows every item's picture.
#include <QLayout>
#include <QMediaPlayer>
#include <QSlider>
#include <QTimer>
#include <QVideoSink>
#include <QVideoWidget>
#include <algorithm>
#include <climits>

#include "mediaparts.h"
#include "mediastrip.h"
#include "playerthread.h"

void MediaStrip::preparePlayer() {
  if (!player_) QTimer::singleShot(0, this, &MediaStrip::makePlayer);
}

void MediaStrip::makePlayer() {
  if (player_) return;
  player_ = new media::PlayerThread(this);
  player_->setVolume(static_cast<float>(volume_->value() / 100.0));
  player_->setMuted(muted_);
  if (rate_ != 1.0) player_->setPlaybackRate(rate_);
  if (layout_ == Layout::VideoAbove) {
    surface_ = media::blackArea(new QVideoWidget(this));
    surface_->setObjectName(QStringLiteral("videoArea"));
    surface_->setFocusPolicy(Qt::ClickFocus);
    delete layout()->replaceWidget(video_, surface_);
    delete video_;  // the black placeholder of the time before the first item
    video_ = surface_;
    // The layout would show it only once the event loop runs again.
    surface_->show();
    player_->setShownSink(surface_->videoSink());
    if (!subtitle_.isEmpty()) surface_->videoSink()->setSubtitleText(subtitle_);
    watchKeys();
  }
  connect(player_, &media::PlayerThread::changed, this, &MediaStrip::playerChanged);
}

// The player moved on: the bar, the time and the status follow.
void MediaStrip::playerChanged() {
  const media::PlayerThread::State st = player_->state();
  failed_ = !st.opening && (st.error != QMediaPlayer::NoError || st.media == QMediaPlayer::InvalidMedia);
  seek_->setRange(0, static_cast<int>(std::min<qint64>(st.duration, INT_MAX)));
  if (!seek_->isSliderDown()) {
    const QSignalBlocker quiet(seek_);
    seek_->setValue(static_cast<int>(std::min<qint64>(st.position, INT_MAX)));
  }
  showTime(st.position);
  refresh();
}
