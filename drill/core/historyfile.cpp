/*
 * Reads, appends to and prunes the history file through the files:: journal calls, adding what is
 * particular to run records. A scan feeds blocks of bytes to a HistoryScanner, which holds the
 * callback for the records and gives the counts at the end. Forgetting a lesson copies the old
 * file to a fresh one line by line and leaves out the matching records. Problems pass through
 * problemOf, which turns an empty sentence into nullopt and makes the path in the others readable.
 */
#include "historyfile.h"

#include <vector>

#include "codepage.h"
#include "journal.h"
#include "paths.h"
#include "userfolders.h"

namespace keyloft {

namespace {

constexpr std::size_t chunkSize = std::size_t{1} << 20;

std::optional<std::string> problemOf(const std::string& problem, const std::string& file) {
  if (problem.empty()) return std::nullopt;
  return shownProblem(problem, file);
}

}  // namespace

std::string shownProblem(std::string problem, const std::string& file) {
  const std::string shown = codepage::utf8OrReplaced(file);
  if (shown == file) return problem;
  // Stepping on by the replacement's length keeps the search from matching inside text it has just
  // put in.
  for (std::size_t at = 0; !file.empty() && (at = problem.find(file, at)) != std::string::npos;
       at += shown.size())
    problem.replace(at, file.size(), shown);
  return problem;
}

std::string historyPath(const char* xdgDataHome, const char* home) {
  // The desktop's rule, POSIX paths whatever system reads it.
  const std::string data = files::xdgFolder(xdgDataHome, home, ".local/share");
  // With no data folder the result stays empty rather than becoming a path at the root,
  // /keyloft/history.jsonl.
  return data.empty() ? data : data + "/keyloft/history.jsonl";
}

std::string historyPath() {
  const std::string folder = files::dataFolder("keyloft");
  return folder.empty() ? folder : files::join(folder, "history.jsonl");
}

std::optional<std::string> appendHistoryLine(const std::string& file, std::string_view line) {
  return problemOf(files::appendJournalLine(file, line, historyFileWhat), file);
}

HistoryScan scanHistoryFile(const std::string& file, const std::function<void(const RunRecord&)>& onRecord) {
  HistoryScan scan;
  HistoryScanner scanner(onRecord);
  const files::JournalRead r =
      files::readJournal(file, historyFileWhat, 0, [&](std::string_view b) { scanner.feed(b); });
  scan.missing = r.missing;
  scan.problem = problemOf(r.problem, file);
  scanner.finish();
  scan.counts = scanner.counts();
  return scan;
}

ForgetOutcome forgetLessonRecords(const std::string& file, std::string_view folder) {
  ForgetOutcome out;
  const auto rewrite = [&](const files::File& old, std::uint64_t size, files::File& fresh,
                           std::error_code& ec) {
    std::string kept;     // output waiting for one write
    std::string pending;  // the line being read
    bool overlong = false;
    RunRecord r;
    auto flush = [&](bool force) {
      if (!ec && (force || kept.size() >= chunkSize)) {
        std::size_t written = 0;
        fresh.write(kept, written, ec);
        kept.clear();
      }
    };
    // Each line goes to the new file unless it is a record of this lesson.
    auto endLine = [&](bool ended) {
      // The head of an overlong line has already gone to kept, so its tail must follow whatever it
      // parses as.
      if (!overlong && parseRecordLine(pending, r) == LineKind::Record && r.folder == folder) {
        ++out.removed;
      } else {
        kept += pending;
        // A last line without a newline is copied without one, which keeps the copy exact.
        if (ended) kept += '\n';
      }
      pending.clear();
      overlong = false;
      flush(false);
    };
    std::vector<char> buf(chunkSize);
    for (std::uint64_t at = 0; at < size && !ec;) {
      const std::size_t n = old.readAt(buf.data(), buf.size(), at, ec);
      if (n == 0) break;
      at += n;
      std::string_view bytes(buf.data(), n);
      while (!bytes.empty()) {
        const std::size_t nl = bytes.find('\n');
        // With no newline left in the block nl is npos, so the whole rest is taken and waits in
        // pending for the next block.
        pending.append(bytes.substr(0, nl));
        // A line too long to be a record is copied on without being held whole.
        if (pending.size() > maxHistoryLine) {
          overlong = true;
          kept += pending;
          pending.clear();
          flush(false);
        }
        if (nl == std::string_view::npos) break;
        endLine(true);
        bytes.remove_prefix(nl + 1);
      }
    }
    if (!pending.empty() || overlong) endLine(false);
    flush(true);
    return out.removed > 0 ? files::Rewrite::Replace : files::Rewrite::Keep;
  };
  const files::JournalRewrite w = files::rewriteJournal(file, historyFileWhat, rewrite);
  out.problem = problemOf(w.problem, file);
  // Removals are counted while copying, so the count holds only if the new file really took the
  // old one's place.
  if (!w.replaced) out.removed = 0;
  return out;
}

}  // namespace keyloft
