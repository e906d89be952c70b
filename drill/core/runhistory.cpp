#include "runhistory.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>

#include "codepage.h"

namespace keyloft {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

// Days from 1970-01-01 to a civil date, and back (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

// The one character a UTF-8 text holds, or nothing when it holds another number.
std::optional<char32_t> soleCharacter(std::string_view s) {
  if (s.empty()) return std::nullopt;
  const auto b = static_cast<unsigned char>(s[0]);
  const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  if (s.size() != n) return std::nullopt;
  if (n == 1) return b;
  char32_t c = b & (0x3F >> (n - 1));
  for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return c;
}

// A JSON string: the quotes, and the characters a reader would choke on escaped.
void appendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  for (const char ch : utf8) {
    const auto b = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (b < 0x20 || b == 0x7F) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04X", b);
          out += esc;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

std::string codeText(int code) {
  if (code == typedOutsideCodePage) {
    std::string s;
    codepage::appendUtf8(s, replacementCharacter);
    return s;
  }
  const char byte = static_cast<char>(code);
  return codepage::toUtf8(std::string_view(&byte, 1));
}

// A reader for exactly the JSON a record line may hold. It never throws and
// never recurses deeper than a few levels, whatever the line.
class Json {
 public:
  explicit Json(std::string_view s) : s_(s) {}

  bool ok() const { return ok_; }
  bool atEnd() {
    ws();
    return i_ == s_.size();
  }
  void fail() { ok_ = false; }

  void ws() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n')) ++i_;
  }
  bool peek(char c) {
    ws();
    return i_ < s_.size() && s_[i_] == c;
  }
  bool take(char c) {
    if (!peek(c)) return false;
    ++i_;
    return true;
  }
  void expect(char c) {
    if (!take(c)) fail();
  }

  bool string(std::string& out) {
    out.clear();
    if (!take('"')) return fail(), false;
    while (i_ < s_.size()) {
      const auto b = static_cast<unsigned char>(s_[i_]);
      if (b == '"') {
        ++i_;
        return true;
      }
      if (b < 0x20) break;
      if (b == '\\') {
        if (!escape(out)) break;
        continue;
      }
      if (b < 0x80) {
        // A run of plain characters at once: most of a line is such runs.
        std::size_t end = i_ + 1;
        while (end < s_.size()) {
          const auto c = static_cast<unsigned char>(s_[end]);
          if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
          ++end;
        }
        out.append(s_.data() + i_, end - i_);
        i_ = end;
        continue;
      }
      const std::size_t n = codepage::utf8SequenceAt(s_, i_);
      if (n == 0) break;
      out.append(s_.substr(i_, n));
      i_ += n;
    }
    fail();
    return false;
  }

  bool number(double& out) {
    ws();
    const std::size_t start = i_;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    if (!digits()) return fail(), false;
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      if (!digits()) return fail(), false;
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (!digits()) return fail(), false;
    }
    const auto r = std::from_chars(s_.data() + start, s_.data() + i_, out);
    if (r.ec != std::errc()) return fail(), false;
    return true;
  }

  // A count: a whole number from 0 to INT_MAX.
  bool count(int& out) {
    ws();
    // Plain digits, the form every writer uses, without the general number reader.
    std::size_t end = i_;
    while (end < s_.size() && end - i_ < 10 && s_[end] >= '0' && s_[end] <= '9') ++end;
    if (end > i_ && (end == s_.size() || (s_[end] != '.' && s_[end] != 'e' && s_[end] != 'E' &&
                                          !(s_[end] >= '0' && s_[end] <= '9')))) {
      if (s_[i_] == '0' && end - i_ > 1) return fail(), false;  // JSON has no leading zeros
      std::int64_t v = 0;
      for (std::size_t k = i_; k < end; ++k) v = v * 10 + (s_[k] - '0');
      if (v > INT_MAX) return fail(), false;
      out = static_cast<int>(v);
      i_ = end;
      return true;
    }
    double d = 0;
    if (!number(d)) return false;
    if (!(d >= 0 && d <= INT_MAX) || d != static_cast<double>(static_cast<int>(d))) return fail(), false;
    out = static_cast<int>(d);
    return true;
  }

  bool boolean(bool& out) {
    ws();
    if (word("true")) return out = true, true;
    if (word("false")) return out = false, true;
    fail();
    return false;
  }

  // Any value, read past unchanged.
  void skip(int depth = 0) {
    if (!ok_ || depth > maxDepth) return fail();
    ws();
    if (peek('"')) {
      std::string ignored;
      string(ignored);
    } else if (take('{')) {
      if (take('}')) return;
      do {
        std::string key;
        if (!string(key)) return;
        expect(':');
        skip(depth + 1);
      } while (ok_ && take(','));
      expect('}');
    } else if (take('[')) {
      if (take(']')) return;
      do skip(depth + 1);
      while (ok_ && take(','));
      expect(']');
    } else if (!(word("true") || word("false") || word("null"))) {
      double ignored;
      number(ignored);
    }
  }

 private:
  static constexpr int maxDepth = 16;

  bool digits() {
    const std::size_t start = i_;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
    return i_ > start;
  }

  bool word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  bool hex4(char32_t& out) {
    if (i_ + 4 > s_.size()) return false;
    unsigned v = 0;
    const auto r = std::from_chars(s_.data() + i_, s_.data() + i_ + 4, v, 16);
    if (r.ptr != s_.data() + i_ + 4) return false;
    i_ += 4;
    out = v;
    return true;
  }

  bool escape(std::string& out) {
    if (++i_ >= s_.size()) return false;
    const char e = s_[i_++];
    switch (e) {
      case '"':
      case '\\':
      case '/':
        out += e;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    char32_t c = 0;
    if (!hex4(c)) return false;
    if (c >= 0xDC00 && c <= 0xDFFF) return false;
    if (c >= 0xD800 && c <= 0xDBFF) {
      char32_t low = 0;
      if (s_.substr(i_, 2) != "\\u") return false;
      i_ += 2;
      if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
    codepage::appendUtf8(out, c);
    return true;
  }

  std::string_view s_;
  std::size_t i_ = 0;
  bool ok_ = true;
};

// The code-page byte a one-character key names; -1 for U+FFFD (typed outside
// the code page) when that is allowed; nothing for anything else.
std::optional<int> keyCode(std::string_view key, bool allowOutside) {
  const auto c = soleCharacter(key);
  if (!c) return std::nullopt;
  if (allowOutside && *c == replacementCharacter) return typedOutsideCodePage;
  const int b = codepage::fromUnicode(*c);
  if (b < 0) return std::nullopt;
  return b;
}

void sortMisses(std::vector<MissTally::Miss>& misses) {
  auto rank = [](int typed) { return typed == typedOutsideCodePage ? 256 : typed; };
  std::sort(misses.begin(), misses.end(), [&](const MissTally::Miss& a, const MissTally::Miss& b) {
    return a.expected != b.expected ? a.expected < b.expected : rank(a.typed) < rank(b.typed);
  });
  // A hand-edited line may name a pair twice: the counts add up.
  std::size_t out = 0;
  for (std::size_t i = 0; i < misses.size(); ++i) {
    if (out > 0 && misses[out - 1].expected == misses[i].expected && misses[out - 1].typed == misses[i].typed)
      misses[out - 1].count = static_cast<int>(
          std::min<std::int64_t>(INT_MAX, std::int64_t{misses[out - 1].count} + misses[i].count));
    else
      misses[out++] = misses[i];
  }
  misses.resize(out);
}

bool readMisses(Json& j, std::vector<MissTally::Miss>& out) {
  out.clear();
  j.expect('{');
  if (j.take('}')) return j.ok();
  std::string key, inner;
  do {
    if (!j.string(key)) return false;
    const auto expected = keyCode(key, false);
    if (!expected) return false;
    j.expect(':');
    j.expect('{');
    if (!j.ok()) return false;
    if (j.take('}')) continue;
    do {
      if (!j.string(inner)) return false;
      const auto typed = keyCode(inner, true);
      j.expect(':');
      int n = 0;
      if (!typed || !j.count(n) || n == 0) return false;
      out.push_back({static_cast<unsigned char>(*expected), *typed, n});
    } while (j.ok() && j.take(','));
    j.expect('}');
  } while (j.ok() && j.take(','));
  j.expect('}');
  if (!j.ok()) return false;
  sortMisses(out);
  return true;
}

}  // namespace

bool RunRecord::operator==(const RunRecord& o) const {
  auto same = [](const MissTally::Miss& a, const MissTally::Miss& b) {
    return a.expected == b.expected && a.typed == b.typed && a.count == b.count;
  };
  return time == o.time && utcOffsetMinutes == o.utcOffsetMinutes && folder == o.folder && title == o.title &&
         complete == o.complete && seconds == o.seconds && right == o.right && wrong == o.wrong &&
         std::equal(misses.begin(), misses.end(), o.misses.begin(), o.misses.end(), same);
}

std::string formatLocalTime(std::int64_t time, int utcOffsetMinutes) {
  const std::int64_t local = time + std::int64_t{utcOffsetMinutes} * 60;
  std::int64_t days = local / 86400, secs = local % 86400;
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  std::int64_t y = 0;
  unsigned m = 0, d = 0;
  civilFromDays(days, y, m, d);
  const int off = utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02d%c%02d:%02d", static_cast<long long>(y), m,
                d, static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                static_cast<int>(secs % 60), utcOffsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
  return buf;
}

std::optional<std::pair<std::int64_t, int>> parseLocalTime(std::string_view t) {
  auto num = [&](std::size_t at, std::size_t len, int& out) {
    if (at + len > t.size()) return false;
    const auto r = std::from_chars(t.data() + at, t.data() + at + len, out);
    return r.ec == std::errc() && r.ptr == t.data() + at + len && t[at] != '-' && t[at] != '+';
  };
  int y, mo, d, h, mi, s;
  if (t.size() < 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':')
    return std::nullopt;
  if (!num(0, 4, y) || !num(5, 2, mo) || !num(8, 2, d) || !num(11, 2, h) || !num(14, 2, mi) || !num(17, 2, s))
    return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
  int offset = 0;
  if (t.size() == 20 && t[19] == 'Z') {
    offset = 0;
  } else if (t.size() == 25 && (t[19] == '+' || t[19] == '-') && t[22] == ':') {
    int oh, om;
    if (!num(20, 2, oh) || !num(23, 2, om) || oh > 23 || om > 59) return std::nullopt;
    offset = (oh * 60 + om) * (t[19] == '-' ? -1 : 1);
  } else {
    return std::nullopt;
  }
  const std::int64_t local =
      daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 + mi * 60 + s;
  return std::pair{local - std::int64_t{offset} * 60, offset};
}

std::string folderToText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = bytes[i] == '%' ? 0 : codepage::utf8SequenceAt(bytes, i);
    if (n == 0) {
      char esc[4];
      std::snprintf(esc, sizeof esc, "%%%02X", static_cast<unsigned char>(bytes[i]));
      out += esc;
      ++i;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string folderFromText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned v = 0;
    if (text[i] == '%' && i + 2 < text.size() &&
        std::from_chars(text.data() + i + 1, text.data() + i + 3, v, 16).ptr == text.data() + i + 3) {
      out += static_cast<char>(v);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string formatRecord(const RunRecord& r) {
  std::string out;
  out.reserve(200 + r.misses.size() * 12);
  out += "{\"keyloft\":" + std::to_string(historyFormat) + ",\"time\":";
  appendJsonString(out, formatLocalTime(r.time, r.utcOffsetMinutes));
  out += ",\"folder\":";
  appendJsonString(out, folderToText(r.folder));
  out += ",\"title\":";
  appendJsonString(out, codepage::utf8OrReplaced(r.title));
  out += r.complete ? ",\"complete\":true" : ",\"complete\":false";
  out += ",\"seconds\":" + std::to_string(r.seconds);
  out += ",\"right\":" + std::to_string(r.right);
  out += ",\"wrong\":" + std::to_string(r.wrong);
  // The speeds are for the reader of the file: the program works them out again.
  const std::int64_t judged = std::int64_t{r.right} + r.wrong;
  if (r.seconds > 0) {
    const std::int64_t wpmTenths = wordsPerMinuteTenths(judged, r.seconds);
    out += ",\"cpm\":" + std::to_string(charactersPerMinute(judged, r.seconds));
    out += ",\"wpm\":" + std::to_string(wpmTenths / 10) + "." + std::to_string(wpmTenths % 10);
  } else {
    out += ",\"cpm\":null,\"wpm\":null";
  }
  out += ",\"misses\":{";
  for (std::size_t i = 0; i < r.misses.size(); ++i) {
    const auto& m = r.misses[i];
    const bool first = i == 0 || r.misses[i - 1].expected != m.expected;
    if (first) {
      if (i > 0) out += "},";
      appendJsonString(out, codeText(m.expected));
      out += ":{";
    } else {
      out += ',';
    }
    appendJsonString(out, codeText(m.typed));
    out += ':' + std::to_string(m.count);
  }
  out += r.misses.empty() ? "}}\n" : "}}}\n";
  return out;
}

LineKind parseRecordLine(std::string_view line, RunRecord& out) {
  Json j(line);
  if (j.atEnd()) return LineKind::Blank;
  // Anything that is not a JSON object was put there by someone else: a
  // heading, a note, another program's lines.
  if (!j.peek('{')) return LineKind::Foreign;
  j.take('{');

  // Field by field, so the strings keep their room from line to line.
  out.time = 0;
  out.utcOffsetMinutes = 0;
  out.folder.clear();
  out.title.clear();
  out.complete = false;
  out.seconds = out.right = out.wrong = 0;
  out.misses.clear();
  std::optional<double> version;
  bool hasTime = false, hasFolder = false, hasComplete = false, hasSeconds = false, hasRight = false,
       hasWrong = false;
  std::string key, value;
  if (!j.take('}')) {
    do {
      if (!j.string(key)) break;
      j.expect(':');
      if (!j.ok()) break;
      if (key == "keyloft") {
        double v = 0;
        if (j.number(v)) version = v;
      } else if (key == "time") {
        if (j.string(value)) {
          const auto t = parseLocalTime(value);
          if (t) {
            out.time = t->first;
            out.utcOffsetMinutes = t->second;
          }
          hasTime = t.has_value();
        }
      } else if (key == "folder") {
        if (j.string(value)) out.folder = folderFromText(value);
        hasFolder = true;
      } else if (key == "title") {
        j.string(out.title);
      } else if (key == "complete") {
        hasComplete = j.boolean(out.complete);
      } else if (key == "seconds") {
        hasSeconds = j.count(out.seconds);
      } else if (key == "right") {
        hasRight = j.count(out.right);
      } else if (key == "wrong") {
        hasWrong = j.count(out.wrong);
      } else if (key == "misses") {
        if (!readMisses(j, out.misses)) j.fail();
      } else {
        j.skip();
      }
    } while (j.ok() && j.take(','));
    j.expect('}');
  }
  const bool wellFormed = j.ok() && j.atEnd();
  if (wellFormed && !version) return LineKind::Foreign;
  if (wellFormed && *version != historyFormat)
    return *version > historyFormat ? LineKind::Newer : LineKind::Foreign;
  if (!wellFormed || !hasTime || !hasFolder || !hasComplete || !hasSeconds || !hasRight || !hasWrong)
    return LineKind::Damaged;
  return LineKind::Record;
}

void HistoryScanner::line(std::string_view text, bool ended) {
  const LineKind kind = parseRecordLine(text, scratch_);
  if (kind == LineKind::Blank) return;
  if (kind == LineKind::Record) {
    ++counts_.records;
    onRecord_(scratch_);
    return;
  }
  // A line cut off by a crash or a full disc, last in the file.
  if (!ended) {
    counts_.unfinishedLastLine = true;
    return;
  }
  if (kind == LineKind::Foreign)
    ++counts_.foreign;
  else if (kind == LineKind::Newer)
    ++counts_.newer;
  else
    ++counts_.damaged;
}

void HistoryScanner::feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t nl = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, nl);
    if (overlong_) {
      // Past the limit: drop the rest of this line.
    } else if (pending_.size() + piece.size() > maxHistoryLine) {
      overlong_ = true;
      pending_.clear();
      pending_.shrink_to_fit();
      ++counts_.damaged;
    } else if (nl != std::string_view::npos && pending_.empty()) {
      line(piece, true);  // the common case: a whole line inside the chunk, no copy
    } else {
      pending_.append(piece);
      if (nl != std::string_view::npos) {
        line(pending_, true);
        pending_.clear();
      }
    }
    if (nl == std::string_view::npos) return;
    overlong_ = false;
    bytes.remove_prefix(nl + 1);
  }
}

void HistoryScanner::finish() {
  if (!pending_.empty()) line(pending_, false);
  pending_.clear();
  overlong_ = false;
}

}  // namespace keyloft
