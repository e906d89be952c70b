// The texts a record's time and folder are written as, and their reading back.
#include <charconv>
#include <cstdio>

#include "codepage.h"
#include "runhistory.h"

namespace keyloft {

namespace {

// Days from 1970-01-01 to a civil date, and back (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years run from March here, so January and February count to the year before and a leap day is
  // the last day of its year.
  y -= m <= 2;
  // Division rounds toward zero, so a negative year is shifted first; that keeps yoe within 0 to
  // 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 gives year 1969, era 4, yoe 369 and doy 306, which sum to 719468 days and so return
  // 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Taking out the leap days first keeps the last day of a leap year in its own year: doe 1460
  // gives 3, not 4.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

}  // namespace

std::string formatLocalTime(std::int64_t time, int utcOffsetMinutes) {
  const std::int64_t local = time + std::int64_t{utcOffsetMinutes} * 60;
  std::int64_t days = local / 86400, secs = local % 86400;
  // A time before 1970 leaves a negative remainder: -1 at offset 0 becomes day -1 and second
  // 86399, written 1969-12-31T23:59:59+00:00.
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  std::int64_t y = 0;
  unsigned m = 0, d = 0;
  civilFromDays(days, y, m, d);
  // The sign is written apart from the digits, as -30 minutes has 0 whole hours and would lose its
  // minus.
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
    // Every character of the field must be a digit; from_chars alone would take a leading minus or
    // stop early at a stray letter.
    return r.ec == std::errc() && r.ptr == t.data() + at + len && t[at] != '-' && t[at] != '+';
  };
  int y, mo, d, h, mi, s;
  // The length test comes first because the fixed positions after it are read without a bounds
  // check.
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
  // 1970-01-01T01:00:00+01:00 is 3600 local seconds less 3600 of offset, so it yields time 0 with
  // offset 60.
  return std::pair{local - std::int64_t{offset} * 60, offset};
}

std::string folderToText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    // A percent sign is escaped too, so that reading back cannot take it for an escape: "100%" is
    // written "100%25".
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
    // Only a percent sign with two hex digits after it is decoded; a cut-off "%2" or a "%zz" stays
    // as it stands.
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

}  // namespace keyloft
