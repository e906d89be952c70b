// A subtitle file of any bytes: the reader never fails, every cue it keeps
// has a time to show and valid UTF-8 text, and the text at a position is the
// last four cues to start among those that run there, as a plain scan finds.
#include <cstdint>
#include <string>
#include <vector>

#include "codepage.h"
#include "subtitles.h"
#include "support.h"

namespace {

bool validUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = codepage::utf8SequenceAt(s, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const chapterview::Subtitles s = chapterview::parseSrt(bytes);
  std::int64_t previousStart = INT64_MIN;
  for (const chapterview::SubtitleCue& c : s.cues()) {
    if (c.endMs <= c.startMs) fuzz::fail("a cue that shows for no time");
    if (c.startMs < previousStart) fuzz::fail("cues out of order");
    if (c.text.empty() || !validUtf8(c.text)) fuzz::fail("a cue without valid text");
    previousStart = c.startMs;
  }
  // Probe at every edge of every cue, and just before it.
  for (const chapterview::SubtitleCue& probe : s.cues()) {
    for (const std::int64_t at : {probe.startMs - 1, probe.startMs, probe.endMs - 1, probe.endMs}) {
      // At most four show: those that started last.
      std::vector<const chapterview::SubtitleCue*> running;
      for (const chapterview::SubtitleCue& c : s.cues())
        if (c.startMs <= at && at < c.endMs) running.push_back(&c);
      std::string expected;
      for (std::size_t i = running.size() > 4 ? running.size() - 4 : 0; i < running.size(); ++i) {
        if (!expected.empty()) expected += '\n';
        expected += running[i]->text;
      }
      if (s.textAt(at) != expected) fuzz::fail("the text at a position differs from a plain scan");
    }
    if (s.cues().size() > 64) break;  // the plain scan is quadratic
  }
  return 0;
}
