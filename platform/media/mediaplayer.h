#pragma once
// The player as the strip drives it, in words free of the media framework.
// The framework (Qt Multimedia, GStreamer, the sound server's libraries) is
// tens of libraries a window pays for at every start whether it plays or not,
// so it lives in a module of its own beside the program, opened at the first
// item (mediamodule.h); the module makes a Player through its one entry
// point. Until then, and when the module cannot be opened, the strip has no
// player and nothing of the framework is mapped.
//
// Program and module are built together from this header: kInterface names
// the shape of Player, and a module made for another shape refuses to make one.
#include <QtGlobal>
#include <functional>

#include "stripstatus.h"

class QObject;
class QString;
class QUrl;
class QWidget;

namespace media {

// What the player last reported, for the item last asked for.
struct PlayerReport {
  bool opening = false;  // asked for and not yet open or failed
  Playback playback = Playback::Stopped;
  Loading loading = Loading::None;
  bool error = false;
  qint64 position = 0;  // ms
  qint64 duration = 0;  // ms, 0 while unknown
  bool seekable = false;
  bool hasVideo = false;  // the item shows a picture, as far as known yet
  // The media framework is up: a surface can be made without waiting. Its
  // start may wait on the sound server for as long as that one hangs, so it
  // is done on the player's own thread, never on the caller's.
  bool ready = false;
};

class Player {
 public:
  virtual ~Player() = default;
  // The item to play; it starts once open. An empty URL stops and clears.
  virtual void setSource(const QUrl& url) = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void setPosition(qint64 ms) = 0;
  virtual void setVolume(float volume) = 0;  // 0..1
  virtual void setMuted(bool muted) = 0;
  virtual void setPlaybackRate(double rate) = 0;
  virtual PlayerReport report() const = 0;
  // The surface the pictures show on, a child of `parent` that goes down
  // with it; made once, for every item after, and only once report() says
  // ready (before, it could wait on the framework's start).
  virtual QWidget* makeSurface(QWidget* parent) = 0;
  // A line the surface draws over the bottom of the picture; empty for none.
  virtual void setSubtitleText(const QString& line) = 0;
};

inline constexpr int kInterface = 3;
// The module's entry point: a player whose parts are children of `owner`,
// calling `changed` on owner's thread whenever report() moved on; nullptr
// for an interface other than kInterface.
using MakePlayer = Player* (*)(int interface, QObject* owner, std::function<void()> changed);
inline constexpr char kMakePlayerSymbol[] = "trainingsuite_make_player";

}  // namespace media
