#pragma once
// The embedded media player both programs use, standing in for the media
// player control: transport controls (play/pause, stop, position bar,
// volume, status) and, where there is room, a video area above them.
// Settings fixed as both programs store them: full controls, a newly set
// item starts by itself, volume 50 of 100, play once, no dialogs of its own.
//
// CONTRACT (implementation in mediastrip.cpp). The QMediaPlayer and the
// video surface are made at the first setURL, never at start-up: making
// either costs a window a few hundred milliseconds and tens of MiB before
// it can show. Until then the strip shows its controls with no player
// behind them. Each item then gets a player and surface of its own (see
// newPlayer), and the ones of the item before are deleted shortly after.
//
// Notifications follow the control it stands in for: playStateChanged with
// the control's state numbers (PlayState), statusChanged whenever the status
// text changes, positionChanged when the position jumps (a seek, or stop
// going back to the start) rather than on every tick of steady playback, and
// keyDown for every key pressed while the strip or one of its controls has
// the focus; the key still goes on to that control.
#include <QString>
#include <QWidget>
#include <vector>

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QSlider;
class QToolButton;
class QVideoWidget;
namespace media {
class StatusLine;
}

class MediaStrip : public QWidget {
  Q_OBJECT
 public:
  enum class Layout { ControlsOnly, VideoAbove };
  // The control's play state numbers, as playStateChanged reports them.
  enum PlayState {
    Undefined = 0,
    Stopped = 1,
    Paused = 2,
    Playing = 3,
    Buffering = 6,
    MediaEnded = 8,
    Transitioning = 9,
    Ready = 10,
  };

  explicit MediaStrip(Layout layout, QWidget* parent = nullptr);
  ~MediaStrip() override;

  // The item to play, as a path; setting it loads it and starts it. An empty
  // path stops and clears the item.
  void setURL(const QString& path);
  QString URL() const;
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

 signals:
  void playStateChanged(int newState);
  void statusChanged();
  void positionChanged(double oldPosition, double newPosition);  // seconds
  void keyDown(int keyCode, int shift);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void newPlayer();
  void dropPlayer();
  void load();
  void refresh();
  void seekTo(qint64 ms);
  void showTime(qint64 ms);
  void watchKeys();

  Layout layout_;
  QString url_;
  QString name_;  // the item's file name, for the status text
  QMediaPlayer* player_ = nullptr;
  QAudioOutput* audio_ = nullptr;
  QWidget* video_ = nullptr;         // the picture's place: surface_, or black while there is none
  QVideoWidget* surface_ = nullptr;  // the current player's
  QVideoWidget* spare_ = nullptr;    // a surface whose player is gone
  QToolButton* playPause_;
  QToolButton* stop_;
  QSlider* seek_;
  QSlider* volume_;
  media::StatusLine* statusLine_;
  QLabel* time_;
  QWidget* trailing_;
  int state_ = Undefined;
  QString status_;
  bool failed_ = false;
  bool hadItem_ = false;
  bool stopped_ = false;  // by the stop button: paused at the start
  // Players of earlier items, waiting to be deleted.
  struct Retired {
    QMediaPlayer* player;
    QVideoWidget* surface;
  };
  std::vector<Retired> retired_;
};
