#pragma once
// What the media strip reports, as a rule of its own: from where its item and
// player stand to the control's play state number and the status line's
// wording. No Qt and no media framework, so the rule is checked as a table
// without clips or waits.
namespace media {

// The control's play state numbers, as the strip reports them.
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

// The player's own two axes, as the media framework reports them.
enum class Playback { Stopped, Playing, Paused };
enum class Loading { None, Loading, Loaded, Buffering, Stalled, Buffered, Ended, Invalid };

struct StripSituation {
  bool hasItem = false;    // an item is set
  bool hadItem = false;    // one was set before, and cleared since
  bool hasPlayer = false;  // the item's player is made
  bool stopped = false;    // by the stop button: paused at the start
  bool failed = false;     // the item cannot be played
  Playback playback = Playback::Stopped;
  Loading loading = Loading::None;
};

// The status line's words; all but Ready and Stopped go with the item's name.
enum class Wording { Ready, Stopped, CannotPlay, Opening, Buffering, Finished, Playing, Paused };

struct StripStatus {
  PlayState state;
  Wording wording;
  bool operator==(const StripStatus&) const = default;
};

StripStatus stripStatus(const StripSituation& s);

// Whether the play button pauses in this state (the player runs or is about to).
constexpr bool isRunning(int state) {
  return state == Playing || state == Buffering || state == Transitioning;
}

}  // namespace media
