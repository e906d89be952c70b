// One run as one line of JSON: writing it, and reading any line back.
#include <algorithm>
#include <climits>

#include "codepage.h"
#include "recordjson.h"
#include "runhistory.h"

namespace keyloft {

namespace {

using detail::appendJsonString;
using detail::Json;

constexpr char32_t replacementCharacter = 0xFFFD;

// The one character a UTF-8 text holds, or nothing when it holds another number.
std::optional<char32_t> soleCharacter(std::string_view s) {
  if (s.empty()) return std::nullopt;
  const auto b = static_cast<unsigned char>(s[0]);
  // The first byte gives the length, which must be that of the whole text. The bytes themselves
  // are not checked: the keys come from Json::string, which has already refused broken UTF-8.
  const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  if (s.size() != n) return std::nullopt;
  if (n == 1) return b;
  // The mask leaves the value bits of the first byte: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
  char32_t c = b & (0x3F >> (n - 1));
  for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return c;
}

std::string codeText(int code) {
  // U+FFFD stands in the line for a typed character that has no byte; keyCode turns it back.
  if (code == typedOutsideCodePage) {
    std::string s;
    codepage::appendUtf8(s, replacementCharacter);
    return s;
  }
  const char byte = static_cast<char>(code);
  return codepage::toUtf8(std::string_view(&byte, 1));
}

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
  // The order MissTally keeps, with -1 after every byte. Comparing two records goes entry by
  // entry, so the order matters there too.
  auto rank = [](int typed) { return typed == typedOutsideCodePage ? 256 : typed; };
  std::sort(misses.begin(), misses.end(), [&](const MissTally::Miss& a, const MissTally::Miss& b) {
    return a.expected != b.expected ? a.expected < b.expected : rank(a.typed) < rank(b.typed);
  });
  // A hand-edited line may name a pair twice: the counts add up.
  std::size_t out = 0;
  // Compacts in place: out never gets ahead of i, so no unread entry is overwritten. Equal pairs
  // are neighbours after the sort, and their sum is taken in 64 bits and held at INT_MAX.
  for (std::size_t i = 0; i < misses.size(); ++i) {
    if (out > 0 && misses[out - 1].expected == misses[i].expected && misses[out - 1].typed == misses[i].typed)
      misses[out - 1].count = static_cast<int>(
          std::min<std::int64_t>(INT_MAX, std::int64_t{misses[out - 1].count} + misses[i].count));
    else
      misses[out++] = misses[i];
  }
  misses.resize(out);
}

// Reads {"a":{"d":1,"s":2}}: the expected character, then each typed one with its count. It can
// return false while j is still ok, so the caller has to act on the result; out may then hold some
// of the pairs.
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
    // continue goes to the loop's condition, so a comma after an empty group is still taken.
    if (j.take('}')) continue;
    do {
      if (!j.string(inner)) return false;
      const auto typed = keyCode(inner, true);
      j.expect(':');
      int n = 0;
      // An entry stands for at least one wrong key, so a count of 0 is refused.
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

std::string formatRecord(const RunRecord& r) {
  std::string out;
  out.reserve(200 + r.misses.size() * 12);
  out += "{\"keyloft\":" + std::to_string(historyFormat) + ",\"time\":";
  appendJsonString(out, formatLocalTime(r.time, r.utcOffsetMinutes));
  out += ",\"folder\":";
  appendJsonString(out, folderToText(r.folder));
  out += ",\"title\":";
  // appendJsonString needs valid UTF-8, and the title is not assumed to be that.
  appendJsonString(out, codepage::utf8OrReplaced(r.title));
  out += r.complete ? ",\"complete\":true" : ",\"complete\":false";
  out += ",\"seconds\":" + std::to_string(r.seconds);
  out += ",\"right\":" + std::to_string(r.right);
  out += ",\"wrong\":" + std::to_string(r.wrong);
  // The speeds are for the reader of the file: the program works them out again.
  const std::int64_t judged = std::int64_t{r.right} + r.wrong;
  // The speed functions divide by the seconds, so a run with none gets null.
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
    // A group opens where the expected character changes, so equal ones must stand side by side,
    // as the sort order puts them. Two entries for a and one for b give
    // "a":{"d":1,"s":2},"b":{"n":1}.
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
  // Closes the last group, the misses and the record; without misses there is no group to close.
  out += r.misses.empty() ? "}}\n" : "}}}\n";
  return out;
}

// Use out only after Record: otherwise it may still hold the line before, or part of this one.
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
  // Zero is a valid count, so these flags, not the values, tell whether a field was there.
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
          // A string that is no valid time leaves the JSON intact; it is the false flag that later
          // makes a line of this version Damaged.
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
        // An unknown character or a zero count does not mark the reader itself as failed, so that
        // is done here.
        if (!readMisses(j, out.misses)) j.fail();
      } else {
        // cpm, wpm and unknown fields land here; they are ignored but must still be readable.
        j.skip();
      }
    } while (j.ok() && j.take(','));
    j.expect('}');
  }
  const bool wellFormed = j.ok() && j.atEnd();
  // The version is judged only once the whole line has parsed: a line broken anywhere is Damaged,
  // whatever version it names. An empty object is Foreign. The title and the misses may be absent
  // from a Record.
  if (wellFormed && !version) return LineKind::Foreign;
  if (wellFormed && *version != historyFormat)
    return *version > historyFormat ? LineKind::Newer : LineKind::Foreign;
  if (!wellFormed || !hasTime || !hasFolder || !hasComplete || !hasSeconds || !hasRight || !hasWrong)
    return LineKind::Damaged;
  return LineKind::Record;
}

}  // namespace keyloft
