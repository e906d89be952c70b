// keyloft-make: writes a Keyloft lesson folder (the five files, Windows-1252,
// CR LF) that keyloft-check passes without a word.
//   keyloft-make TEXT-FILE OUTPUT-FOLDER [--title T] [--force]
//   keyloft-make --weak-keys OUTPUT-FOLDER [--from HISTORY] [--force]
// The first makes a lesson of any text; the second a practice lesson of the
// characters missed most in the student's run history. What was changed or
// left out is reported as "file:line: note: ..."; a refusal is one line, exit 2.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "arguments.h"
#include "codepage.h"
#include "commandline.h"
#include "file.h"
#include "historyfile.h"
#include "lessonfiles.h"
#include "lessonmaker.h"
#include "paths.h"
#include "weakkeys.h"

namespace fs = std::filesystem;

namespace {

// Asked of weakKeyRows and of weakest. Six keys also bound the practice title: "Practice:" is 9
// bytes and each key adds a space and itself, so 9 + 6 * 2 = 21 at most.
constexpr std::size_t practiceRows = 24, practiceKeys = 6;

// Gives back the exit status, so that a caller can end with return refuse(...) and main passes the
// 2 on unchanged.
int refuse(const std::string& why) {
  std::fprintf(stderr, "keyloft-make: %s\n", why.c_str());
  return 2;
}

constexpr const char* kHelp =
    "Usage: %s [OPTION]... (TEXT-FILE | --weak-keys) OUTPUT-FOLDER\n"
    "Write a Keyloft lesson folder from any text, or from the keys a student misses.\n"
    "\n"
    "From TEXT-FILE (UTF-8 or Windows-1252): rows of at most 39 characters wrapped\n"
    "at word boundaries, at most 101 rows, typographic characters turned into the\n"
    "keys that type them and characters no key types dropped with a note. With\n"
    "--weak-keys: practice rows for the characters missed most in Keyloft's run\n"
    "history. What is written passes keyloft-check without an error or a warning.\n"
    "\n"
    "Options:\n"
    "      --weak-keys  practice the keys missed most instead of a text\n"
    "      --title T    the lesson's title (default: the text file's name)\n"
    "      --from FILE  the run history to read (default: the one Keyloft keeps)\n"
    "      --force      write into an OUTPUT-FOLDER that exists and is not empty\n"
    "  -h, --help       display this help and exit\n"
    "      --version    output version information and exit\n"
    "\n"
    "Exit status: 0 when the folder was written, 2 when nothing was.\n";

// For words that do not add up to either form: too few or too many names, or an option that
// belongs to the other form.
int usage(char** argv) {
  const std::string name = commandline::self(argv);
  std::fprintf(stderr,
               "Usage: %s TEXT-FILE OUTPUT-FOLDER [--title T] [--force]\n"
               "  or:  %s --weak-keys OUTPUT-FOLDER [--from HISTORY] [--force]\n"
               "Try '%s --help' for more information.\n",
               name.c_str(), name.c_str(), name.c_str());
  return 2;
}

// For messages only. Files are opened by the name as given, since one with replaced bytes would no
// longer name the same file.
std::string shown(const std::string& p) {
  return codepage::utf8OrReplaced(p);
}

// A folder that would be refused anyway is refused before a long text is read.
std::optional<std::string> outputRefused(const std::string& folderName, bool force) {
  const fs::path folder = files::toPath(folderName);
  // With ec these queries do not throw. A path that cannot be queried counts here as absent, and
  // writeLessonFolder has the last word on it.
  std::error_code ec;
  if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
    return shown(folderName) + " exists and is not a folder";
  // --force lifts this refusal but not the one above: a plain file in the folder's place is
  // refused either way.
  if (!force && fs::is_directory(folder, ec) && !fs::is_empty(folder, ec))
    return shown(folderName) + " exists and is not empty (--force writes the five lesson files into it)";
  return std::nullopt;
}

int write(const std::string& folder, const std::vector<std::string>& rows, const std::string& title,
          bool force) {
  // A value here is the reason for a refusal; nullopt means the folder was written.
  if (const auto problem = keyloft::writeLessonFolder(folder, keyloft::lessonFiles(rows, title), force))
    return refuse(*problem);
  // The title is held in code-page bytes and has to be turned into UTF-8 for the terminal.
  std::printf("%s: %zu %s, title \"%s\"\n", shown(folder).c_str(), rows.size(),
              rows.size() == 1 ? "row" : "rows", codepage::toUtf8(title).c_str());
  return 0;
}

int fromText(const std::string& input, const std::string& folder, std::optional<std::string> title,
             bool force) {
  if (const auto r = outputRefused(folder, force)) return refuse(*r);
  std::error_code ec;
  const files::File f = files::File::open(input, files::File::Mode::Read, ec);
  const auto cannotRead = [&](const std::string& why) {
    return refuse("cannot read " + shown(input) + ": " + why);
  };
  if (!f) return cannotRead(ec.message());
  // A pipe would wait for a writer and a device never end, as Keyloft knows.
  const files::Kind kind = f.info(ec).kind;
  // Checked before kind is used, because a failed query says nothing about what was opened.
  if (ec) return cannotRead(ec.message());
  if (kind == files::Kind::Folder) return cannotRead("it is a folder");
  if (kind != files::Kind::File) return cannotRead("it is not a plain file");
  keyloft::LessonMaker maker;
  std::vector<char> buf(std::size_t{1} << 20);
  // The offset moves by what was really read, so a short read leaves no gap. A file of 2.5 MiB is
  // read at 0, 1 MiB and 2 MiB, and the next read gives 0. A character cut between two pieces is
  // completed by the maker, which carries its first bytes over.
  std::uint64_t at = 0;
  for (std::size_t n; (n = f.readAt(buf.data(), buf.size(), at, ec)) > 0; at += n)
    maker.feed(std::string_view(buf.data(), n));
  // The loop ends on 0 both at the end of the file and on a failure; only ec tells them apart.
  // Without this a half-read text would become a lesson.
  if (ec) return cannotRead(ec.message());
  // Only after the last piece: the word and row still being built come out here, so a text need
  // not end in a line break.
  const keyloft::LessonDraft draft = maker.finish();
  if (draft.rows.empty())
    return refuse("nothing in " + shown(input) +
                  " can be typed: it holds no character of Keyloft's code page");
  for (const auto& note : draft.notes) {
    if (note.line > 0)
      std::fprintf(stderr, "%s:%d: note: %s\n", shown(input).c_str(), note.line, note.text.c_str());
    else
      std::fprintf(stderr, "%s: note: %s\n", shown(input).c_str(), note.text.c_str());
  }
  // Without --title, "notes.txt" gives "notes". A name wholly in Cyrillic, "текст.txt", has
  // nothing the code page can hold and comes out empty, hence the fallback.
  std::string t = keyloft::toLessonText(title ? *title : files::fromPath(files::toPath(input).stem()));
  if (t.empty()) t = "Lesson";
  return write(folder, draft.rows, t, force);
}

int weakKeys(const std::string& folder, std::string history, bool force) {
  if (history.empty()) history = keyloft::historyPath();
  // Empty a second time means that no default place was found either.
  if (history.empty()) return refuse("no run history: there is no home folder to find it in (use --from)");
  if (const auto r = outputRefused(folder, force)) return refuse(*r);
  keyloft::MissTotals totals;
  // Counts add up over all runs under the character that was expected, not the one typed. With j
  // missed 5 times in one run and 2 in another, 7 missed 4 times and k 3, the order is j (7), 7
  // (4), k (3).
  const auto scan = keyloft::scanHistoryFile(history, [&](const keyloft::RunRecord& r) {
    for (const auto& m : r.misses) totals.add(m.expected, m.count);
  });
  if (scan.problem) return refuse(*scan.problem);
  // A history file with no readable record is treated like one that does not exist.
  if (scan.missing || scan.counts.records == 0)
    return refuse("no run history in " + shown(history) +
                  ": type a lesson in Keyloft first; nothing was written");
  const auto keys = totals.weakest(practiceKeys);
  // Also reached when only the space or control characters were missed, as weakest leaves those
  // out.
  if (keys.empty())
    return refuse("the run history in " + shown(history) + " holds no missed keys: nothing to practise");
  const auto rows = keyloft::weakKeyRows(keys, keyloft::shippedWords(), practiceRows);
  std::string title = "Practice:";
  // The inner += returns title, so the key lands right after its space. These are code-page bytes
  // already and need no toLessonText.
  for (const auto& k : keys) (title += ' ') += static_cast<char>(k.byte);
  return write(folder, rows, title, force);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> plain;
  std::optional<std::string> title, from;
  bool force = false, weak = false, optionsEnded = false;
  const std::vector<std::string> args = files::arguments(argc, argv);
  const std::size_t count = args.size();
  for (std::size_t i = 1; i < count; ++i) {
    const std::string& a = args[i];
    // After "--" every word is a name, one that starts with a dash too.
    if (optionsEnded) {
      plain.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    // Acts as soon as it is met, whatever follows. Nothing has been read or written yet, since the
    // work starts after the loop.
    if (commandline::isHelp(a.c_str())) {
      return commandline::printHelp(argv, kHelp);
    }
    if (commandline::isVersion(a.c_str())) return commandline::printVersion(argv);
    if (a == "--force") {
      force = true;
    } else if (a == "--weak-keys") {
      weak = true;
    } else if ((a == "--title" || a == "--from") && i + 1 < count) {
      (a == "--title" ? title : from) = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      // A --title or --from that is the last word lands here too, having no value to take.
      // Otherwise either takes the next word as it is, even one that starts with a dash.
      return commandline::refuse(argv, "unrecognized option", a.c_str());
    } else {
      // A lone "-" is a name as well.
      plain.push_back(a);
    }
  }
  // A Keyloft folder named as the output gets the lesson in its tt, where
  // Keyloft reads it and keyloft-check looks.
  if (weak) {
    // The practice lesson makes its own title from the keys, so --title does not go with it.
    if (plain.size() != 1 || title) return usage(argv);
    // An empty string stands for no --from and makes weakKeys look up the default history.
    return weakKeys(keyloft::lessonFolderNamed(plain[0]), from.value_or(std::string()), force);
  }
  if (plain.size() != 2 || from) return usage(argv);
  return fromText(plain[0], keyloft::lessonFolderNamed(plain[1]), title, force);
}
