// A history line: its documented form, its reading back, and the scan of a file's lines.
#include <gtest/gtest.h>

#include "historysample.h"
#include "runhistory.h"

namespace keyloft {
namespace {

std::vector<RunRecord> scanText(const std::string& bytes, HistoryCounts* counts = nullptr,
                                std::size_t chunk = std::string::npos) {
  std::vector<RunRecord> out;
  HistoryScanner scanner([&](const RunRecord& r) { out.push_back(r); });
  for (std::size_t at = 0; at < bytes.size(); at += chunk)
    scanner.feed(std::string_view(bytes).substr(at, chunk));
  scanner.finish();
  if (counts) *counts = scanner.counts();
  return out;
}

// The documented form, field by field: what a teacher's script relies on.
TEST(HistoryLine, HasTheDocumentedFields) {
  EXPECT_EQ(formatRecord(sample()),
            "{\"keyloft\":1,\"time\":\"2026-12-18T09:00:00+01:00\",\"folder\":\"/home/ann/Keyloft/tt\","
            "\"title\":\"Home Row\",\"complete\":true,\"seconds\":30,\"right\":40,\"wrong\":3,"
            "\"cpm\":86,\"wpm\":17.2,\"misses\":{\"a\":{\"s\":2,\"\xEF\xBF\xBD\":1}}}\n");
  RunRecord still = sample();
  still.seconds = 0;
  still.misses.clear();
  EXPECT_NE(formatRecord(still).find("\"cpm\":null,\"wpm\":null,\"misses\":{}}"), std::string::npos);
}

// Whatever the record holds comes back the same: odd characters, odd bytes.
TEST(HistoryLine, EveryRecordComesBackAsWritten) {
  std::vector<RunRecord> cases;
  cases.push_back(sample());
  RunRecord odd = sample("/media/\xC9l\xE8ve/100% sure/\"tt\"\\", 0, 7);
  odd.title = "Quote \" back\\slash tab\t new\nline \x01 caf\xC3\xA9";
  odd.complete = false;
  odd.utcOffsetMinutes = -570;
  odd.time = 0 + 86399;
  // Tab, quote, backslash, a C1-range byte, "é", the euro sign's byte, and one outside the page.
  odd.misses = {{'\t', ' ', 1}, {'"', '\\', 4},  {0x81, 0x9D, 1},
                {0xE9, 'e', 3}, {0xE9, 0x80, 1}, {0xE9, typedOutsideCodePage, 2}};
  cases.push_back(odd);
  RunRecord big = sample();
  big.right = 2000000000;
  big.seconds = 1;
  cases.push_back(big);
  for (const auto& r : cases) {
    const std::string line = formatRecord(r);
    ASSERT_EQ(line.back(), '\n');
    ASSERT_EQ(line.find('\n'), line.size() - 1) << "one line per record";
    RunRecord back;
    ASSERT_EQ(parseRecordLine(std::string_view(line).substr(0, line.size() - 1), back), LineKind::Record)
        << line;
    EXPECT_EQ(back, r) << line;
  }
}

TEST(HistoryLine, TellsRecordsFromEverythingElse) {
  const std::string good = formatRecord(sample());
  const std::string body = good.substr(0, good.size() - 1);
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = body;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  const struct {
    std::string line;
    LineKind kind;
  } cases[] = {
      {"", LineKind::Blank},
      {" \t\r", LineKind::Blank},
      {body + "\r", LineKind::Record},  // saved again with CR LF
      {replaced("\"title\"", "\"mood\":[1,{\"a\":null}],\"title\""), LineKind::Record},  // a later field
      {"date,cpm,accuracy", LineKind::Foreign},
      {"# collected by the teacher", LineKind::Foreign},
      {"{\"event\":\"login\"}", LineKind::Foreign},
      {"{}", LineKind::Foreign},
      {replaced("\"keyloft\":1", "\"keyloft\":2"), LineKind::Newer},
      {replaced("\"keyloft\":1", "\"keyloft\":0"), LineKind::Foreign},
      {replaced("\"keyloft\":1", "\"keyloft\":1e300"), LineKind::Newer},
      {body.substr(0, body.size() / 2), LineKind::Damaged},
      {body + "}", LineKind::Damaged},
      {replaced("\"right\":40,", ""), LineKind::Damaged},
      {replaced("\"right\":40", "\"right\":-1"), LineKind::Damaged},
      {replaced("\"right\":40", "\"right\":4.5"), LineKind::Damaged},
      {replaced("\"right\":40", "\"right\":\"40\""), LineKind::Damaged},
      {replaced("2026-12-18T09", "2026-13-18T09"), LineKind::Damaged},
      {replaced("\"complete\":true", "\"complete\":1"), LineKind::Damaged},
      {replaced("{\"a\":{", "{\"ab\":{"), LineKind::Damaged},  // two characters
      {replaced("{\"a\":{", "{\"\xE2\x82\xAC\xE2\x82\xAC\":{"), LineKind::Damaged},
      {replaced("{\"a\":{", "{\"\xE4\xB8\xAD\":{"), LineKind::Damaged},  // not in the code page
      {replaced("\"s\":2", "\"s\":0"), LineKind::Damaged},
      {replaced("Home Row", "Home \xFF Row"), LineKind::Damaged},  // not UTF-8
      {replaced("Home Row", "\\ud800"), LineKind::Damaged},        // half a pair
      {replaced("\"title\"", "\"deep\":" + std::string(5000, '[') + ",\"title\""), LineKind::Damaged},
  };
  for (const auto& c : cases) {
    RunRecord r;
    EXPECT_EQ(parseRecordLine(c.line, r), c.kind) << c.line.substr(0, 200);
  }
}

TEST(HistoryLine, LocalTimesReadBackToTheSameInstant) {
  for (const auto& [time, offset] : std::vector<std::pair<std::int64_t, int>>{
           {0, 0}, {951782400, 0}, {1797580800, 330}, {1797580800, -600}, {4102444799, 840}}) {
    const std::string text = formatLocalTime(time, offset);
    const auto back = parseLocalTime(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(*back, std::pair(time, offset)) << text;
  }
  EXPECT_EQ(formatLocalTime(951782400, 0), "2000-02-29T00:00:00+00:00");
  EXPECT_EQ(parseLocalTime("2000-02-29T00:00:00Z"), std::pair(std::int64_t{951782400}, 0));
  for (const char* bad : {"2000-02-29 00:00:00Z", "2000-02-29T00:00:00", "2000-02-29T24:00:00Z",
                          "2000-02-29T00:00:00+1:00", "+000-02-29T00:00:00Z"})
    EXPECT_FALSE(parseLocalTime(bad)) << bad;
}

// A file as years of use leave it: every record is read, each other line is
// counted by what it is, and the split of the file into chunks changes nothing.
TEST(HistoryScan, SkipsDamagedForeignAndUnfinishedLinesWhereverTheChunksEnd) {
  const std::string a = formatRecord(sample("/a")), b = formatRecord(sample("/b"));
  const std::string file = "date\tcpm\n" + a + "\n{\"keyloft\":1,\"time\":\n" + b + "\r\n" +
                           "{\"keyloft\":7}\n" + a + a.substr(0, 25);
  for (std::size_t chunk : {std::string::npos, std::size_t{1}, std::size_t{7}, std::size_t{64}}) {
    HistoryCounts c;
    const auto runs = scanText(file, &c, chunk);
    ASSERT_EQ(runs.size(), 3u) << chunk;
    EXPECT_EQ(runs[0].folder, "/a");
    EXPECT_EQ(runs[1].folder, "/b");
    EXPECT_EQ(c.records, 3u);
    EXPECT_EQ(c.foreign, 1u);
    EXPECT_EQ(c.newer, 1u);
    EXPECT_EQ(c.damaged, 1u);
    EXPECT_TRUE(c.unfinishedLastLine);
  }
  // A last record without its line end, as an editor may save it, is still a record.
  HistoryCounts c;
  EXPECT_EQ(scanText(a.substr(0, a.size() - 1), &c).size(), 1u);
  EXPECT_FALSE(c.unfinishedLastLine);
}

TEST(HistoryScan, AnEndlessLineCostsOneLineAndBoundedMemory) {
  const std::string a = formatRecord(sample());
  const std::string file =
      a + "{\"keyloft\":1,\"title\":\"" + std::string(3 * maxHistoryLine, 'x') + "\"}\n" + a;
  HistoryCounts c;
  EXPECT_EQ(scanText(file, &c, 4096).size(), 2u);
  EXPECT_EQ(c.damaged, 1u);
}

}  // namespace
}  // namespace keyloft
