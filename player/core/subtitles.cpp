#include "subtitles.h"

#include <algorithm>
#include <optional>

#include "catalogue.h"
#include "codepage.h"
#include "file.h"

namespace chapterview {
namespace {

// What a cue can show on a video: more lines or longer ones are dropped
// while reading, so a damaged file cannot cover the picture.
constexpr std::size_t kMaxLinesPerCue = 8;
constexpr std::size_t kMaxLineBytes = 400;
// At most this many cues at once, one below the other: those that started last.
constexpr std::size_t kMaxShownCues = 4;

std::string fromUtf16(std::string_view b, bool bigEndian) {
  std::string out;
  out.reserve(b.size() / 2);
  auto unit = [&](std::size_t i) -> char32_t {
    const auto lo = static_cast<unsigned char>(b[i + (bigEndian ? 1 : 0)]);
    const auto hi = static_cast<unsigned char>(b[i + (bigEndian ? 0 : 1)]);
    return static_cast<char32_t>(hi << 8 | lo);
  };
  for (std::size_t i = 0; i + 1 < b.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < b.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    // A lone surrogate is not a character.
    codepage::appendUtf8(out, c >= 0xD800 && c < 0xE000 ? char32_t{0xFFFD} : c);
  }
  return out;
}

bool isUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t len = codepage::utf8SequenceAt(s, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

// Subtitle files are saved in whatever the author's editor chose: a byte
// order mark decides, else UTF-16 shows in its zero bytes, else valid UTF-8
// is UTF-8 and anything else the single-byte code page.
std::string decode(std::string_view b) {
  if (b.starts_with("\xEF\xBB\xBF")) return codepage::utf8OrReplaced(b.substr(3));
  if (b.starts_with("\xFF\xFE")) return fromUtf16(b.substr(2), false);
  if (b.starts_with("\xFE\xFF")) return fromUtf16(b.substr(2), true);
  if (b.size() >= 2 && b[0] != 0 && b[1] == 0) return fromUtf16(b, false);
  if (b.size() >= 2 && b[0] == 0 && b[1] != 0) return fromUtf16(b, true);
  return isUtf8(b) ? std::string(b) : codepage::toUtf8(b);
}

std::string_view trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isNumber(std::string_view s) {
  s = trimmed(s);
  return !s.empty() && std::all_of(s.begin(), s.end(), isDigit);
}

// Reads digits at s[i...], at most maxDigits of them; nothing when none.
std::optional<std::int64_t> digits(std::string_view s, std::size_t& i, std::size_t maxDigits,
                                   std::size_t* count = nullptr) {
  std::int64_t v = 0;
  std::size_t n = 0;
  while (i < s.size() && isDigit(s[i]) && n < maxDigits) {
    v = v * 10 + (s[i] - '0');
    ++i;
    ++n;
  }
  if (count) *count = n;
  if (n == 0) return std::nullopt;
  return v;
}

// One time stamp, as writers produce them: [h:]mm:ss[(,|.|:)f], the
// fraction read as a decimal fraction of a second.
std::optional<std::int64_t> timeStamp(std::string_view s, std::size_t& i) {
  std::int64_t parts[3];
  int n = 0;
  for (;;) {
    auto v = digits(s, i, n == 0 ? 6 : 2);
    if (!v) return std::nullopt;
    parts[n++] = *v;
    // Another group only as ":" and a digit; after three, a colon starts the fraction.
    if (n < 3 && i + 1 < s.size() && s[i] == ':' && isDigit(s[i + 1])) {
      ++i;
      continue;
    }
    break;
  }
  if (n < 2) return std::nullopt;
  const std::int64_t h = n == 3 ? parts[0] : 0;
  const std::int64_t m = parts[n - 2];
  const std::int64_t sec = parts[n - 1];
  if ((n == 3 && m > 59) || sec > 59) return std::nullopt;
  std::int64_t ms = 0;
  if (i < s.size() && (s[i] == ',' || s[i] == '.' || s[i] == ':') && i + 1 < s.size() && isDigit(s[i + 1])) {
    ++i;
    std::size_t count = 0;
    ms = *digits(s, i, 3, &count);
    for (; count < 3; ++count) ms *= 10;
    while (i < s.size() && isDigit(s[i])) ++i;  // finer than a millisecond
  }
  return ((h * 60 + m) * 60 + sec) * 1000 + ms;
}

struct Timing {
  std::int64_t start, end;
};

// "start --> end", with anything after the end (position hints) ignored.
std::optional<Timing> timing(std::string_view line) {
  line = trimmed(line);
  std::size_t i = 0;
  auto start = timeStamp(line, i);
  if (!start) return std::nullopt;
  while (i < line.size() && line[i] == ' ') ++i;
  if (line.substr(i, 3) != "-->") return std::nullopt;
  i += 3;
  while (i < line.size() && line[i] == ' ') ++i;
  auto end = timeStamp(line, i);
  if (!end) return std::nullopt;
  if (i < line.size() && line[i] != ' ' && line[i] != '\t') return std::nullopt;
  return Timing{*start, *end};
}

// The line as it shows: markup such as <i>, </font> and {\an8} taken out,
// control characters dropped, no longer than a line can usefully be.
std::string shownLine(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '<') {
      const std::size_t close = line.find('>', i);
      std::size_t j = i + 1;
      if (j < line.size() && line[j] == '/') ++j;
      const bool letter =
          j < line.size() && ((line[j] >= 'a' && line[j] <= 'z') || (line[j] >= 'A' && line[j] <= 'Z'));
      if (close != std::string_view::npos && letter) {
        i = close;
        continue;
      }
    } else if (c == '{' && i + 1 < line.size() && line[i + 1] == '\\') {
      const std::size_t close = line.find('}', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') continue;
    out += c == '\t' ? ' ' : c;
  }
  if (out.size() > kMaxLineBytes) {
    std::size_t cut = kMaxLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  return std::string(trimmed(out));
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

Subtitles::Subtitles(std::vector<SubtitleCue> cues, std::size_t skipped)
    : cues_(std::move(cues)), skipped_(skipped) {
  auto byStart = [](const SubtitleCue& a, const SubtitleCue& b) { return a.startMs < b.startMs; };
  // Files are nearly always in order already.
  if (!std::is_sorted(cues_.begin(), cues_.end(), byStart))
    std::stable_sort(cues_.begin(), cues_.end(), byStart);
  latestEnd_.reserve(cues_.size());
  std::int64_t latest = INT64_MIN;
  for (const SubtitleCue& c : cues_) {
    latest = std::max(latest, c.endMs);
    latestEnd_.push_back(latest);
  }
}

std::string Subtitles::textAt(std::int64_t positionMs) const {
  auto after = std::upper_bound(cues_.begin(), cues_.end(), positionMs,
                                [](std::int64_t p, const SubtitleCue& c) { return p < c.startMs; });
  std::vector<const SubtitleCue*> shown;
  // Walk back only while some earlier cue still runs at the position.
  for (auto i = static_cast<std::size_t>(after - cues_.begin()); i > 0 && latestEnd_[i - 1] > positionMs;
       --i) {
    if (cues_[i - 1].endMs > positionMs) shown.push_back(&cues_[i - 1]);
  }
  if (shown.size() > kMaxShownCues) shown.erase(shown.begin() + kMaxShownCues, shown.end());
  std::string out;
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    if (!out.empty()) out += '\n';
    out += (*it)->text;
  }
  return out;
}

Subtitles parseSrt(std::string_view bytes) {
  const std::string text = decode(bytes);
  const std::vector<std::string_view> lines = splitLines(text);
  std::vector<SubtitleCue> cues;
  std::size_t skipped = 0;
  SubtitleCue cue;  // the cue whose text lines are being read, while open
  bool open = false;
  std::size_t openLines = 0;
  bool inStray = false;  // within lines that belong to no timing

  auto close = [&] {
    if (!open) return;
    open = false;
    if (cue.endMs <= cue.startMs)
      ++skipped;  // shown for no time at all: a damaged timing
    else if (!cue.text.empty())
      cues.push_back(std::move(cue));
  };

  // Each line's timing is looked at once, as the line after another.
  std::optional<Timing> next = lines.empty() ? std::nullopt : timing(lines[0]);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::optional<Timing> here = next;
    next = i + 1 < lines.size() ? timing(lines[i + 1]) : std::nullopt;
    if (here) {
      close();
      cue = SubtitleCue{here->start, here->end, {}};
      open = true;
      openLines = 0;
      inStray = false;
    } else if (trimmed(line).empty()) {
      close();
      inStray = false;
    } else if (next && isNumber(line)) {
      // The next block's number, also where the blank line before it is missing.
      close();
      inStray = false;
    } else if (open) {
      std::string shown = shownLine(line);
      if (shown.empty() || openLines >= kMaxLinesPerCue) continue;
      if (!cue.text.empty()) cue.text += '\n';
      cue.text += shown;
      ++openLines;
    } else if (!inStray) {
      // Text with no timing before it: one damaged block, however long.
      ++skipped;
      inStray = true;
    }
  }
  close();
  return Subtitles(std::move(cues), skipped);
}

Subtitles readSubtitleFile(const std::string& path) {
  // Opening never waits on a pipe that has no writer; a plain file only.
  std::error_code ec;
  const files::File f = files::File::open(path, files::File::Mode::Read, ec);
  if (!f) return {};
  const files::FileInfo info = f.info(ec);
  std::string bytes;
  if (!ec && info.kind == files::Kind::File) {
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(info.size, maxSubtitleFileBytes)));
    bytes.resize(f.readAt(bytes.data(), bytes.size(), 0, ec));
  }
  return parseSrt(bytes);
}

std::string subtitleName(std::string_view mediaFileName) {
  return baseName(mediaFileName) + ".srt";
}

}  // namespace chapterview

namespace chapterview {

std::string findSubtitleFile(const std::string& chapterFolder, std::string_view mediaFileName) {
  return findPlainFile(chapterFolder, subtitleName(mediaFileName));
}

}  // namespace chapterview
