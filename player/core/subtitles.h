#pragma once
// Subtitles from a SubRip (.srt) file beside a clip: numbered blocks of a
// timing line ("00:01:02,500 --> 00:01:04,000") and one or more text lines.
//
// Files come from anywhere: saved by hand, cut short by a failed copy,
// written in UTF-8, UTF-16 or the old single-byte code page. So the reader
// takes every block it can make sense of and passes over the rest, counting
// what it left out; nothing here fails. The window asks for the text at the
// player's position, which costs a binary search however long the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace chapterview {

struct SubtitleCue {
  std::int64_t startMs = 0;
  std::int64_t endMs = 0;  // shown while startMs <= position < endMs
  std::string text;        // UTF-8, lines joined by '\n', markup removed
};

class Subtitles {
 public:
  Subtitles() = default;
  // Cues in any order; kept sorted by start, file order among equal starts.
  explicit Subtitles(std::vector<SubtitleCue> cues, std::size_t skipped = 0);

  bool empty() const { return cues_.empty(); }
  const std::vector<SubtitleCue>& cues() const { return cues_; }
  // Blocks of the file that could not be read as a cue.
  std::size_t skipped() const { return skipped_; }

  // The cues shown at the position (the four that started last, when more
  // overlap), in start order, one below the other;
  // empty between cues.
  std::string textAt(std::int64_t positionMs) const;

 private:
  std::vector<SubtitleCue> cues_;
  std::vector<std::int64_t> latestEnd_;  // latest end among cues_[0..i]
  std::size_t skipped_ = 0;
};

// Reads a whole .srt file's bytes.
Subtitles parseSrt(std::string_view bytes);

// More than any subtitle file of a course holds (a feature film's is some
// 100 KiB); past it a file is read no further.
inline constexpr std::size_t maxSubtitleFileBytes = 8u << 20;

// Reads the subtitle file at path, at most maxSubtitleFileBytes of it. No
// file, a folder, a pipe or an unreadable file gives no subtitles, at once.
Subtitles readSubtitleFile(const std::string& path);

// The name a clip's subtitles carry: its base name and ".srt".
std::string subtitleName(std::string_view mediaFileName);

// The subtitle file of a clip in its chapter folder, found as the catalogue
// finds a description (findPlainFile: the exact name, else one that differs
// only in letter case). Empty when there is none.
std::string findSubtitleFile(const std::string& chapterFolder, std::string_view mediaFileName);

}  // namespace chapterview
