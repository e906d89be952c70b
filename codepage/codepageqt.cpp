/*
 * Turns code-page bytes and file texts into QString, and a QChar back into its byte. A file text
 * is first judged by a FormSniffer, then mapped byte by byte or decoded as UTF-8; both ways end in
 * the same pass over line ends and long lines. No state is kept between calls.
 */
#include "codepageqt.h"

#include "codepage.h"
#include "textform.h"

namespace codepage {

QString toQString(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (char b : bytes) out += QChar(static_cast<char16_t>(toUnicode(static_cast<unsigned char>(b))));
  return out;
}

namespace {

// Never QString::replace over the whole text: its cost grows faster than
// the text.
template <class Char, class Convert>
QString withLineFeeds(const Char* in, qsizetype n, qsizetype maxLine, Convert convert) {
  // Room for the worst case, since the loop writes unchecked: n = 10 with maxLine = 4 gives 12,
  // breaks falling before the 5th and 9th characters.
  QString out(maxLine > 0 ? n + n / maxLine : n, Qt::Uninitialized);
  QChar* o = out.data();
  qsizetype column = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = convert(in[i]);
    if (c == u'\r' || c == u'\n') {
      *o++ = u'\n';
      column = 0;
      if (c == u'\r' && i + 1 < n && convert(in[i + 1]) == u'\n') ++i;
      continue;
    }
    // Breaks only once another character follows, so a line of exactly maxLine characters gains no
    // empty line.
    if (column == maxLine && maxLine > 0) {
      *o++ = u'\n';
      column = 0;
    }
    *o++ = c;
    ++column;
  }
  out.truncate(o - out.constData());
  return out;
}

}  // namespace

QString textFileToQString(std::string_view bytes, bool cut, qsizetype maxLine) {
  const std::string_view judged = cut ? withoutOpenSequence(bytes) : bytes;
  FormSniffer sniffer;
  sniffer.feed(judged);
  const TextForm form = sniffer.shownForm();
  if (form == TextForm::CodePage)
    return withLineFeeds(bytes.data(), static_cast<qsizetype>(bytes.size()), maxLine, [](char b) {
      return QChar(static_cast<char16_t>(toUnicode(static_cast<unsigned char>(b))));
    });
  // Only UTF-8 drops the cut character; as code page each byte stands alone, so the branch above
  // shows them all.
  std::string_view text = judged;
  if (form == TextForm::Utf8Marked) text.remove_prefix(utf8Mark.size());
  const QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return withLineFeeds(decoded.constData(), decoded.size(), maxLine, [](QChar c) { return c; });
}

int fromQChar(QChar ch) {
  return fromUnicode(ch.unicode());
}

QString onOneLine(const QString& name) {
  // Marks every face of the programs has (the control pictures of Unicode
  // are in almost none): a pilcrow for what breaks a line, an arrow for a tab.
  QString out = name;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    // Must precede the control range below, which also covers LF, CR and 0x85.
    if (u == u'\n' || u == u'\r' || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 || u == 0x2029)
      c = QChar(char16_t(0x00B6));
    else if (u == u'\t')
      c = QChar(char16_t(0x2192));
    else if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
      c = QChar(char16_t(0xFFFD));
  }
  return out;
}

}  // namespace codepage
