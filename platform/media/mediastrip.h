#pragma once
// The embedded media player both programs use, standing in for the media
// player control: transport controls (play/pause, stop, position bar,
// volume, status) and, where there is room, a video area above them.
// Settings fixed as both programs store them: full controls, a newly set
// item starts by itself, volume 50 of 100, play once, no dialogs of its own.
//
// The player and the video surface are made at the first setURL (or when
// the host says an item is coming, preparePlayer), never at start-up: making
// either costs a window a few hundred milliseconds and tens of MiB before it
// can show. They come from the media module (mediamodule.h), opened then:
// until then the strip's controls are plain widgets with no player behind
// them, and nothing of the media framework is loaded; without the module an
// item says it cannot play. Every later item goes to the same player and
// surface: the player runs on a thread of its own (playerthread.h), so a new
// item never holds up the window, and an item replaced before it opened is
// never opened.
//
// Notifications follow the control it stands in for: playStateChanged with
// the control's state numbers (PlayState), statusChanged whenever the status
// text changes, positionChanged when the position jumps (a seek, or stop
// going back to the start) rather than on every tick of steady playback, and
// keyDown for every key pressed while the strip or one of its controls has
// the focus; the key still goes on to that control, unless it is one of the
// player's own keys below, which the strip answers instead.
//
// Keys, unmodified, while the strip or a control in it has the focus: Space
// plays or pauses; Left and Right seek 5 seconds (on the volume bar they move
// the volume, as its own keys); Up and Down change the volume by 5; M mutes
// and unmutes. With a video area, F or a double-click on the video toggles
// its full screen and Esc leaves it; the speed button in the controls row
// and a context menu on the video set the playback speed, which holds for
// later items until changed. None of these
// makes a player before the first item.
#include <QString>
#include <QWidget>
#include <memory>

#include "mediaplayer.h"
#include "stripstatus.h"

class QActionGroup;
class QKeyEvent;
class QLabel;
class QMenu;
class QSlider;
class QToolButton;
namespace media {
class StatusLine;
}  // namespace media

class MediaStrip : public QWidget {
  Q_OBJECT
 public:
  enum class Layout { ControlsOnly, VideoAbove };
  // The control's play state numbers (media::PlayState), as playStateChanged
  // reports them: MediaStrip::Playing and so on.
  using PlayState = media::PlayState;
  using enum media::PlayState;

  explicit MediaStrip(Layout layout, QWidget* parent = nullptr);
  ~MediaStrip() override;

  // The item to play, as a path; setting it loads it and starts it. An empty
  // path stops and clears the item. shownName names it in the status text
  // (its file name when empty), for a path the player is given in place of
  // a name that is not text.
  void setURL(const QString& path, const QString& shownName = {});
  QString URL() const;
  // Makes the player and its surface soon, in an event of their own, when
  // the host expects an item: the surface costs some 80 ms to make, which
  // the first item then does not add to its own.
  void preparePlayer();
  // play on the control's `controls`.
  void play();
  void pause();
  void stop();

  int playState() const { return state_; }
  QString statusText() const { return status_; }
  double position() const;  // seconds
  double duration() const;  // seconds; 0 while unknown
  // Keeps this many pixels free at the right end of the controls row, for a
  // button the host lays over the strip there.
  void setTrailingSpace(int pixels);

  // A control of the host's own in the strip: in the row of transport
  // controls, before the volume, or at the end of the status line.
  enum class Row { Controls, Status };
  void addControl(QWidget* control, Row row);
  // The picture's surface once there is one.
  QWidget* videoSurface() const;
  // A subtitle line the picture draws over the bottom of the video, full
  // screen too; empty for none. It holds until changed, whatever plays.
  void setSubtitleText(const QString& line);
  // Moves the item to the position, in seconds; an item still opening goes
  // there once it has opened.
  void setPosition(double seconds);
  // A key pressed elsewhere in the host window: the strip answers the
  // player's own keys (Space, Left, Right, M, F, Esc) as from its controls,
  // and true says it took the key. Up and Down stay with the host's controls.
  bool hostKey(const QKeyEvent* k);

  bool isMuted() const { return muted_; }
  void setMuted(bool muted);
  double playbackRate() const { return rate_; }
  void setPlaybackRate(double rate);
  // The video surface alone fills the screen; off puts it back where it was.
  // Needs an item with a picture: a sound alone has nothing to show.
  bool isVideoFullScreen() const { return fullScreen_; }
  void setVideoFullScreen(bool on);

 signals:
  void playStateChanged(int newState);
  void statusChanged();
  void positionChanged(double oldPosition, double newPosition);  // seconds
  void keyDown(int keyCode, int shift);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void makePlayer();
  void makeSurface();
  void playerChanged();
  void load();
  void refresh();
  QString wordsFor(media::Wording w) const;
  void seekTo(qint64 ms);
  void showTime(qint64 ms);
  void watchKeys();
  bool ownsKey(const QObject* target, const QKeyEvent* k) const;
  void playerKey(const QKeyEvent* k);
  bool inVideo(const QObject* o) const;
  void showSpeedMenu(const QPoint& globalPos);

  Layout layout_;
  QString url_;
  QString name_;  // the item's name, for the status text
  std::unique_ptr<media::Player> player_;
  QWidget* video_ = nullptr;    // the picture's place: surface_, or black before the first item
  QWidget* surface_ = nullptr;  // made with the player, kept for every item
  QToolButton* playPause_;
  QToolButton* stop_;
  QSlider* seek_;
  QSlider* volume_;
  media::StatusLine* statusLine_;
  QLabel* time_;
  QLabel* speaker_;
  QToolButton* speed_ = nullptr;  // with a video area: the speed, always in sight
  class QHBoxLayout* controlsRow_ = nullptr;
  class QHBoxLayout* statusRow_ = nullptr;
  QString subtitle_;
  QMenu* speedMenu_ = nullptr;  // made at its first use
  QActionGroup* speeds_ = nullptr;
  QWidget* holder_ = nullptr;  // black in the strip while the video is full screen
  QWidget* trailing_;
  int state_ = Undefined;
  QString status_;
  bool failed_ = false;
  bool hadItem_ = false;
  bool stopped_ = false;  // by the stop button: paused at the start
  bool muted_ = false;
  bool fullScreen_ = false;
  double rate_ = 1.0;
};
