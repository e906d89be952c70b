/*
 * Walks a cursor over one line of text, where each successful read moves the cursor past what it
 * recognised. The caller drives it token by token: no tree is built, and values go straight into
 * the caller's variables. A failure sets a flag that nothing clears, so a caller may make several
 * reads and check ok() once, but the results count only if it still holds. A complete parse also
 * needs atEnd(), because reading a value does not judge what follows it.
 */
#pragma once
// The small JSON reader and string writer a history line needs, and no more.
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "codepage.h"

namespace keyloft::detail {

// A reader for exactly the JSON a record line may hold. It never throws and
// never recurses deeper than a few levels, whatever the line.
class Json {
 public:
  // Holds a view, not a copy: the text must outlive the reader.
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
  // A mismatch leaves ok_ alone, so take() can test for an optional token, such as a comma, where
  // expect() demands one.
  bool take(char c) {
    if (!peek(c)) return false;
    ++i_;
    return true;
  }
  void expect(char c) {
    if (!take(c)) fail();
  }

  // out is cleared first and may hold part of the text after a failure. A raw control character, a
  // bad escape, broken UTF-8 or a missing closing quote each end the loop and fail.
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
    // The scan above has fixed where the number ends, so from_chars only converts; a value out of
    // double's range, such as 1e999, fails here.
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
      // At most ten digits reach this loop, so v cannot overflow before the INT_MAX test.
      std::int64_t v = 0;
      for (std::size_t k = i_; k < end; ++k) v = v * 10 + (s_[k] - '0');
      if (v > INT_MAX) return fail(), false;
      out = static_cast<int>(v);
      i_ = end;
      return true;
    }
    double d = 0;
    if (!number(d)) return false;
    // The range test comes first because casting a double that int cannot hold is undefined. 3.0
    // and 3e2 pass as 3 and 300; 2.5 does not.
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
    // Each nested value adds one level, and past maxDepth the line fails instead of using more of
    // the stack.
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

  // Matches a prefix only: of "truest" the last two letters stay unread, for the caller's next
  // expect() or atEnd() to reject.
  bool word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  bool hex4(char32_t& out) {
    if (i_ + 4 > s_.size()) return false;
    unsigned v = 0;
    const auto r = std::from_chars(s_.data() + i_, s_.data() + i_ + 4, v, 16);
    // Stopping early means fewer than four hex digits.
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
    // A high surrogate must be followed at once by an escaped low one, and the two make one
    // character: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. A low one on its own was
    // refused above.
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
  // Never passes s_.size(), since substr() throws for a start beyond the end.
  std::size_t i_ = 0;
  bool ok_ = true;
};

// A JSON string: the quotes, and the characters a reader would choke on escaped.
void appendJsonString(std::string& out, std::string_view utf8);

}  // namespace keyloft::detail
