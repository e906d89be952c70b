#pragma once
// The embedded media player both programs use, standing in for the media
// player control: transport controls (play/pause, stop, position bar,
// volume, status) and, where there is room, a video area above them.
// Settings fixed as both programs store them: full controls, a newly set
// item starts by itself, volume 50 of 100, play once, no dialogs of its own.
//
// CONTRACT (implementation in mediastrip.cpp). The QMediaPlayer and the
// video surface are made at the first setURL, never at start-up.
#include <QString>
#include <QWidget>

class MediaStrip : public QWidget {
  Q_OBJECT
 public:
  enum class Layout { ControlsOnly, VideoAbove };
  explicit MediaStrip(Layout layout, QWidget* parent = nullptr);
  ~MediaStrip() override;

  // The item to play, as a path; setting it loads it and starts it.
  void setURL(const QString& path);
  QString URL() const;
  // play on the control's `controls`.
  void play();

 signals:
  void playStateChanged(int newState);
  void statusChanged();
  void positionChanged(double oldPosition, double newPosition);  // seconds
  void keyDown(int keyCode, int shift);
};
