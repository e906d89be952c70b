/*
 * Keeps resume places, watched marks and on/off options, rebuilt by replaying a text log with one
 * event to a line. logLine and parseLogLine turn an event into a line and back, and applyLog hands
 * each parsed line to apply. Later events override earlier ones, so a log must be replayed in the
 * order it was written. resumeAt and isWatched answer only for the file stamp the record was made
 * with, and compacted writes the present state out as a fresh log.
 */
#include "watchhistory.h"

#include <charconv>
#include <vector>

#include "codepage.h"
#include "fileinfo.h"

namespace chapterview {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Control characters, DEL, the percent sign and bytes that are not UTF-8 become % and two hex
// digits. No field can then hold a raw tab or line feed, which is what lets fields and applyLog
// split on them. A name of A, tab, B, % is written as A%09B%25.
void escapeInto(std::string& out, std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t len = codepage::utf8SequenceAt(s, i);
    if (b >= 0x20 && b != 0x7F && b != '%' && len > 0) {
      out.append(s.substr(i, len));
      i += len;
      continue;
    }
    out += '%';
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
    ++i;
  }
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Both digits must be there: in "a%4" the sign is at 1, and 1 + 2 reaches the size of 3, so
    // the whole field is refused rather than kept in part.
    if (i + 2 >= s.size()) return std::nullopt;
    const int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi << 4 | lo);
    i += 2;
  }
  return out;
}

template <class T>
std::optional<T> number(std::string_view s) {
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number must fill the whole field. "12x" stops short of the end and is refused, as is a
  // value too large for T, which from_chars reports as an error.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// Empty fields are kept, so two tabs in a row give an empty one between them. Even an empty line
// yields one field, which is why parseLogLine may read f[0] without a check.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t tab = line.find('\t');
    out.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return out;
    line.remove_prefix(tab + 1);
  }
}

constexpr std::string_view kResume = "resume", kForget = "forget", kWatched = "watched",
                           kUnwatched = "unwatched", kOption = "option";

}  // namespace

bool keepsResume(std::int64_t positionMs, std::int64_t durationMs) {
  if (positionMs < minResumeMs) return false;
  // With an unknown duration, zero or less, there is no end to be near, so reaching minResumeMs is
  // enough to keep the place.
  return durationMs <= 0 ||
         static_cast<double>(positionMs) < resumeEndShare * static_cast<double>(durationMs);
}

bool countsAsWatched(std::int64_t positionMs, std::int64_t durationMs) {
  // An unknown duration never counts as watched, since no share of it can be worked out.
  return durationMs > 0 && static_cast<double>(positionMs) > watchedShare * static_cast<double>(durationMs);
}

std::optional<FileStamp> stampOf(const std::string& path) {
  const files::FileInfo info = files::fileInfo(path);
  // Anything but a plain file has no stamp, so the caller gets nothing rather than a stamp that
  // could match a record.
  if (info.kind != files::Kind::File) return std::nullopt;
  return FileStamp{info.size, info.mtimeNs};
}

std::string logLine(const WatchEvent& e) {
  std::string out;
  if (e.kind == WatchEvent::Kind::Option) {
    out.append(kOption).append("\t");
    escapeInto(out, e.option);
    out.append(e.on ? "\t1\n" : "\t0\n");
    return out;
  }
  out.append(e.kind == WatchEvent::Kind::Resume      ? kResume
             : e.kind == WatchEvent::Kind::Forget    ? kForget
             : e.kind == WatchEvent::Kind::Unwatched ? kUnwatched
                                                     : kWatched);
  out += '\t';
  escapeInto(out, e.folder);
  out += '\t';
  escapeInto(out, e.item);
  out.append("\t").append(std::to_string(e.stamp.size));
  out.append("\t").append(std::to_string(e.stamp.mtimeNs));
  // The position goes last and only on resume lines, which therefore have six fields where the
  // other item events have five; parseLogLine checks for exactly these counts.
  if (e.kind == WatchEvent::Kind::Resume) out.append("\t").append(std::to_string(e.positionMs));
  out += '\n';
  return out;
}

std::optional<WatchEvent> parseLogLine(std::string_view line) {
  const std::vector<std::string_view> f = fields(line);
  WatchEvent e;
  if (f[0] == kOption) {
    if (f.size() != 3 || (f[2] != "0" && f[2] != "1")) return std::nullopt;
    auto name = unescape(f[1]);
    if (!name || name->empty()) return std::nullopt;
    e.kind = WatchEvent::Kind::Option;
    e.option = std::move(*name);
    e.on = f[2] == "1";
    return e;
  }
  if (f[0] == kResume)
    e.kind = WatchEvent::Kind::Resume;
  else if (f[0] == kForget)
    e.kind = WatchEvent::Kind::Forget;
  else if (f[0] == kWatched)
    e.kind = WatchEvent::Kind::Watched;
  else if (f[0] == kUnwatched)
    e.kind = WatchEvent::Kind::Unwatched;
  else
    return std::nullopt;
  // An exact count turns away a line that lost a field or gained one, before any f[1] to f[5] is
  // read.
  if (f.size() != (e.kind == WatchEvent::Kind::Resume ? 6u : 5u)) return std::nullopt;
  auto folder = unescape(f[1]);
  auto item = unescape(f[2]);
  auto size = number<std::uint64_t>(f[3]);
  auto mtime = number<std::int64_t>(f[4]);
  // Everything is checked before e takes any of it, and empty names are refused because they could
  // not point to an item.
  if (!folder || !item || folder->empty() || item->empty() || !size || !mtime) return std::nullopt;
  e.folder = std::move(*folder);
  e.item = std::move(*item);
  e.stamp = {*size, *mtime};
  if (e.kind == WatchEvent::Kind::Resume) {
    auto pos = number<std::int64_t>(f[5]);
    if (!pos || *pos < 0) return std::nullopt;
    e.positionMs = *pos;
  }
  return e;
}

void WatchHistory::apply(const WatchEvent& e) {
  if (e.kind == WatchEvent::Kind::Option) {
    options_[e.option] = e.on;
    return;
  }
  // No place is kept that short (keepsResume); a line that says so is a cut
  // one made whole by a later line end, and must not move a kept place.
  if (e.kind == WatchEvent::Kind::Resume && e.positionMs < minResumeMs) return;
  // Makes the record if there is none, also for a forget or unwatched event, so knows reports such
  // an item although facts counts nothing for it. When the stamp differs, the old state goes
  // first: an item watched at size 10 loses that mark when a resume event arrives for size 12.
  Record& r = items_[{e.folder, e.item}];
  // A file replaced under the same name is another clip.
  if (r.stamp != e.stamp) r = Record{e.stamp, std::nullopt, false};
  // The place and the watched mark are independent: setting or clearing one leaves the other as it
  // was.
  switch (e.kind) {
    case WatchEvent::Kind::Resume:
      r.resumeMs = e.positionMs;
      break;
    case WatchEvent::Kind::Forget:
      r.resumeMs.reset();
      break;
    case WatchEvent::Kind::Watched:
      r.watched = true;
      break;
    case WatchEvent::Kind::Unwatched:
      r.watched = false;
      break;
    case WatchEvent::Kind::Option:
      break;
  }
}

std::size_t WatchHistory::applyLog(std::string_view log) {
  std::size_t foreign = 0;
  for (;;) {
    const std::size_t nl = log.find('\n');
    // Text after the last line feed is neither applied nor counted. logLine ends every line with
    // one, so such a rest is a line not fully written.
    if (nl == std::string_view::npos) break;
    std::string_view line = log.substr(0, nl);
    log.remove_prefix(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // edited on another system
    if (line.empty()) continue;
    if (auto e = parseLogLine(line))
      apply(*e);
    else
      ++foreign;
  }
  return foreign;
}

const WatchHistory::Record* WatchHistory::find(const std::string& folder, const std::string& item,
                                               const FileStamp& stamp) const {
  auto it = items_.find({folder, item});
  // A record made for another stamp is treated as no record, so a replaced file starts afresh for
  // the lookups even before any event about it arrives.
  return it != items_.end() && it->second.stamp == stamp ? &it->second : nullptr;
}

bool WatchHistory::knows(const std::string& folder, const std::string& item) const {
  // The stamp is left out on purpose of the lookup here: a record counts even when the file has
  // since changed.
  return items_.count({folder, item}) > 0;
}

bool WatchHistory::knowsUnder(const std::string& folder, const std::string& prefix) const {
  // Keys sort by folder and then item, so names that start with prefix stand together from this
  // point on and one look is enough. With only "a/1" and "b/2" in the folder, "b/" lands on "b/2"
  // and matches, while "aa" lands there too and does not.
  auto it = items_.lower_bound({folder, prefix});
  return it != items_.end() && it->first.first == folder && it->first.second.starts_with(prefix);
}

std::optional<std::int64_t> WatchHistory::resumeAt(const std::string& folder, const std::string& item,
                                                   const FileStamp& stamp) const {
  const Record* r = find(folder, item, stamp);
  return r ? r->resumeMs : std::nullopt;
}

bool WatchHistory::isWatched(const std::string& folder, const std::string& item,
                             const FileStamp& stamp) const {
  const Record* r = find(folder, item, stamp);
  return r && r->watched;
}

std::optional<bool> WatchHistory::option(const std::string& name) const {
  auto it = options_.find(name);
  return it == options_.end() ? std::nullopt : std::optional<bool>(it->second);
}

std::string WatchHistory::compacted() const {
  std::string out;
  for (const auto& [name, on] : options_) {
    WatchEvent e;
    e.kind = WatchEvent::Kind::Option;
    e.option = name;
    e.on = on;
    out += logLine(e);
  }
  // An item may give two lines, both with the same stamp, so replaying the second does not wipe
  // what the first set. A record with neither a mark nor a place gives no line and is gone after a
  // replay.
  for (const auto& [key, r] : items_) {
    WatchEvent e;
    e.folder = key.first;
    e.item = key.second;
    e.stamp = r.stamp;
    if (r.watched) {
      e.kind = WatchEvent::Kind::Watched;
      out += logLine(e);
    }
    if (r.resumeMs) {
      e.kind = WatchEvent::Kind::Resume;
      e.positionMs = *r.resumeMs;
      out += logLine(e);
    }
  }
  return out;
}

std::size_t WatchHistory::facts() const {
  std::size_t n = options_.size();
  // Counts as compacted writes: two options and one item that is both watched and resumable make
  // 4, the number of lines in the compacted log.
  for (const auto& [key, r] : items_) n += (r.watched ? 1 : 0) + (r.resumeMs ? 1 : 0);
  return n;
}

}  // namespace chapterview
