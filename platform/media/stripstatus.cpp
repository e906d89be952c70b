#include "stripstatus.h"

namespace media {

StripStatus stripStatus(const StripSituation& s) {
  if (!s.hasItem) return {s.hadItem ? Stopped : Undefined, Wording::Ready};
  if (s.stopped) return {Stopped, Wording::Stopped};
  // Also without a player: the media module could not be opened.
  if (s.failed) return {Ready, Wording::CannotPlay};
  if (!s.hasPlayer) return {Stopped, Wording::Stopped};
  // An item that opens or has ended says so whether or not the player runs.
  if (s.loading == Loading::Loading && s.playback != Playback::Paused)
    return {Transitioning, Wording::Opening};
  if (s.loading == Loading::Ended && s.playback != Playback::Paused) return {MediaEnded, Wording::Finished};
  switch (s.playback) {
    case Playback::Playing:
      if (s.loading == Loading::Buffering || s.loading == Loading::Stalled)
        return {Buffering, Wording::Buffering};
      return {Playing, Wording::Playing};
    case Playback::Paused:
      return {Paused, Wording::Paused};
    case Playback::Stopped:
      break;
  }
  return {Stopped, Wording::Stopped};
}

}  // namespace media
