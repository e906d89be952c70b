// What the strip reports for each way its item and player can stand, without
// a player: the play state number and the status line's words.
#include "stripstatus.h"

#include <gtest/gtest.h>

namespace {

using namespace media;

// One row of the table: a situation to feed in and the status it must give. Designated
// initializers name only the fields that matter to a row; the rest keep their defaults.
struct StatusCase {
  // Added to each failure message, since the generated test names carry only the row's index.
  const char* what;
  StripSituation situation;
  StripStatus expected;
};

// A strip with an item and a player, neither stopped nor failed, so that rows built with it differ
// only in playback and loading. Rows that need the stopped or failed flag spell the situation out
// instead.
constexpr StripSituation item(Playback p, Loading l) {
  return {.hasItem = true, .hasPlayer = true, .playback = p, .loading = l};
}

class StripStatusRule : public ::testing::TestWithParam<StatusCase> {};

// Both checks are EXPECTs, so a row with a wrong state still shows whether its wording is wrong
// too.
TEST_P(StripStatusRule, ReportsStateAndWords) {
  const StatusCase& c = GetParam();
  const StripStatus got = stripStatus(c.situation);
  EXPECT_EQ(got.state, c.expected.state) << c.what;
  EXPECT_EQ(got.wording, c.expected.wording) << c.what;
}

// The rows also fix which fact wins when two compete. Loading::Ended gives MediaEnded while the
// player is playing or stopped, but Paused while it is paused; Loading::Loading gives
// Transitioning in the first two cases and Paused in the third. Tests are numbered by row, from 0,
// so a row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, StripStatusRule,
    ::testing::Values(
        StatusCase{"never an item", {}, {Undefined, Wording::Ready}},
        StatusCase{"item cleared", {.hadItem = true}, {Stopped, Wording::Ready}},
        // Made at the first item; a stop that let an opening player go leaves none.
        StatusCase{"item, no player", {.hasItem = true}, {Stopped, Wording::Stopped}},
        StatusCase{"item, no media module", {.hasItem = true, .failed = true}, {Ready, Wording::CannotPlay}},
        StatusCase{"stop button, though the player pauses",
                   {.hasItem = true,
                    .hasPlayer = true,
                    .stopped = true,
                    .playback = Playback::Paused,
                    .loading = Loading::Buffered},
                   {Stopped, Wording::Stopped}},
        // A failure wins over whatever the player still says.
        StatusCase{"failed while playing",
                   {.hasItem = true,
                    .hasPlayer = true,
                    .failed = true,
                    .playback = Playback::Playing,
                    .loading = Loading::Invalid},
                   {Ready, Wording::CannotPlay}},
        StatusCase{
            "playing, opening", item(Playback::Playing, Loading::Loading), {Transitioning, Wording::Opening}},
        StatusCase{
            "stopped, opening", item(Playback::Stopped, Loading::Loading), {Transitioning, Wording::Opening}},
        StatusCase{"playing, buffering",
                   item(Playback::Playing, Loading::Buffering),
                   {Buffering, Wording::Buffering}},
        StatusCase{
            "playing, stalled", item(Playback::Playing, Loading::Stalled), {Buffering, Wording::Buffering}},
        StatusCase{
            "playing at the end", item(Playback::Playing, Loading::Ended), {MediaEnded, Wording::Finished}},
        StatusCase{
            "stopped at the end", item(Playback::Stopped, Loading::Ended), {MediaEnded, Wording::Finished}},
        StatusCase{"playing", item(Playback::Playing, Loading::Buffered), {Playing, Wording::Playing}},
        StatusCase{"playing, loaded", item(Playback::Playing, Loading::Loaded), {Playing, Wording::Playing}},
        // Paused is paused whatever the item does meanwhile.
        StatusCase{"paused", item(Playback::Paused, Loading::Buffered), {Paused, Wording::Paused}},
        StatusCase{"paused, opening", item(Playback::Paused, Loading::Loading), {Paused, Wording::Paused}},
        StatusCase{"paused at the end", item(Playback::Paused, Loading::Ended), {Paused, Wording::Paused}},
        StatusCase{
            "stopped, loaded", item(Playback::Stopped, Loading::Loaded), {Stopped, Wording::Stopped}}));

// The two lists together hold the eight states the table expects, three running and five not; a
// new state belongs in one of them. Buffering and Transitioning count as running, so a press
// during either pauses rather than plays.
TEST(StripStatusRule, PlayButtonPausesOnlyWhatRunsOrIsAboutTo) {
  for (const int s : {Playing, Buffering, Transitioning}) EXPECT_TRUE(isRunning(s)) << s;
  for (const int s : {Undefined, Stopped, Paused, MediaEnded, Ready}) EXPECT_FALSE(isRunning(s)) << s;
}

}  // namespace
