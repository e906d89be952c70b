/*
 * Gathers the findings for one course folder in a single pass. run() gives up with one error when
 * the chapters cannot be listed; otherwise it goes through the read-me, two documents and the
 * chapters. The catalogue says what the player would list and read, and holding that against the
 * raw folder listing brings out the files it passes over. Findings collect in findings_, which
 * run() moves out at the end, so a Checker serves for one run.
 */
#include "contentcheck.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

#include "catalogue.h"
#include "file.h"
#include "fileinfo.h"
#include "folderlist.h"
#include "nameorder.h"
#include "paths.h"
#include "textform.h"
#include "utf8text.h"

namespace chapterview {
namespace {

namespace fs = std::filesystem;
using check::Finding;
using check::isUtf8;
using check::Severity;
using check::utf8OrReplaced;

using files::join;

// Folds ASCII letters only, whatever the locale, so the bytes of other characters stay as they are
// and the length does not change.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Why a plain file cannot be opened for reading, or nothing.
std::optional<std::string> unreadable(const std::string& path) {
  std::error_code ec;
  const files::File f = files::File::open(path, files::File::Mode::Read, ec);
  if (!f) return ec.message();
  // Opening can succeed where reading fails, so one byte is tried as well. Its value is not used;
  // ec alone decides. Empty files are left to checkMedia().
  char byte;
  f.readAt(&byte, 1, 0, ec);
  if (ec) return ec.message();
  return std::nullopt;
}

files::Kind kindOf(const std::string& path) {
  std::error_code ec;
  return files::fileInfo(path, ec).kind;
}

// The last name of a path, as the system splits it.
std::string fileName(const std::string& path) {
  return files::fromPath(files::toPath(path).filename());
}

// Works on its own copy, so the caller's list keeps its order. The order is by bytes: "Zoo" comes
// before "apple".
std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

class Checker {
 public:
  Checker(const std::string& folder, const MediaProbe& probe) : cat_(folder), probe_(probe) {
    std::error_code ec;
    // When the folder cannot be resolved, course_ stays empty and checkLink() reports nothing.
    course_ = fs::canonical(files::toPath(cat_.programFolder()), ec);
  }

  std::vector<Finding> run() {
    const auto chapters = cat_.listChapters();
    if (!chapters.ok()) {
      add(cat_.programFolder(), Severity::Error, chapters.failure);
      return std::move(findings_);
    }
    checkReadMe();
    for (const char* doc : {"Info.pdf", "PlayerManual.pdf"}) {
      if (cat_.documentPath(doc).empty())
        add(join(cat_.programFolder(), doc), Severity::Warning, "missing; its menu item opens nothing");
      else
        checkLink(cat_.documentPath(doc));
    }
    if (chapters.value.empty())
      add(cat_.programFolder(), Severity::Warning, "no chapter folders; the chapter box stays empty");
    for (const std::string& chapter : sorted(chapters.value)) checkChapter(chapter);
    // findings_ is a member, so a plain return would copy it.
    return std::move(findings_);
  }

 private:
  void add(const std::string& file, Severity s, std::string text) {
    findings_.push_back(Finding{file, 0, s, std::move(text)});
  }

  // Chapterview follows links wherever they lead, so one that leaves the
  // course shows what lies outside it (a system file as a description, a
  // system folder as a chapter), and a copy of the course lacks it.
  bool checkLink(const std::string& path) {
    std::error_code ec;
    if (course_.empty() || !fs::is_symlink(files::toPath(path), ec)) return false;
    // Both sides are resolved, so a course folder that is itself reached through a link does not
    // make its inner links seem to leave it.
    const fs::path target = fs::weakly_canonical(files::toPath(path), ec);
    if (ec) return false;
    // Compared name by name, not as text. With the course at /a/b, the target /a/b/c uses up all
    // of the course's parts and lies inside; /a/bc/x already differs at the second name and lies
    // outside, though its text starts the same.
    const auto [end, at] = std::mismatch(course_.begin(), course_.end(), target.begin(), target.end());
    if (end == course_.end()) return false;
    add(path, Severity::Warning,
        "a link that leaves the course folder, to " + utf8OrReplaced(files::fromPath(target)) +
            ": Chapterview shows what it points to, and a copy of the course does not hold it");
    return true;
  }

  void checkName(const std::string& path, const std::string& name) {
    if (!isUtf8(name))
      add(path, Severity::Warning,
          "the name is not valid text and shows as \"" + utf8OrReplaced(name) + "\"");
  }

  // Which way the player reads a text, where the two ways differ. A text
  // past the shown limit is judged on the part that shows, as the player does.
  void checkText(const std::string& path, const Outcome<std::string>& text) {
    // Shifting right by 20 turns bytes into MiB, rounding down: 1048576 gives 1.
    if (text.cut)
      add(path, Severity::Warning,
          "the text is larger than " + std::to_string(shownTextLimit >> 20) +
              " MiB; the description box shows only its first " + std::to_string(shownTextLimit >> 20) +
              " MiB");
    codepage::FormSniffer sniffed;
    // The cut can fall in the middle of a multi-byte character. Its broken end would count against
    // UTF-8, so it is taken off before sniffing.
    sniffed.feed(text.cut ? codepage::withoutOpenSequence(text.value) : std::string_view(text.value));
    // Pure ASCII reads the same in UTF-8 and in Windows-1252, so there is nothing to note.
    if (sniffed.ascii()) return;
    switch (sniffed.shownForm()) {
      case codepage::TextForm::Utf8Marked:
        add(path, Severity::Note, "read as UTF-8: the text starts with a byte-order mark");
        break;
      case codepage::TextForm::Utf8:
        add(path, Severity::Note, "read as UTF-8");
        break;
      case codepage::TextForm::CodePage:
        add(path, Severity::Note, "read as Windows-1252");
        break;
    }
  }

  void checkReadMe() {
    std::string path = cat_.documentPath("readMe1st.txt");
    // With no path from the catalogue, the plain name still gives the findings a file to stand
    // under.
    if (path.empty()) path = join(cat_.programFolder(), "readMe1st.txt");
    checkLink(path);
    if (const auto text = cat_.readMeText(); text.ok()) return checkText(path, text);
    // The text could not be had, and the rest only works out why. unreadable() tries the file
    // afresh and may succeed this time, hence the fallback "read error".
    const files::Kind kind = kindOf(path);
    if (kind == files::Kind::Missing)
      add(path, Severity::Error, "no read-me; Chapterview reports a failure when it starts");
    else if (kind != files::Kind::File)
      add(path, Severity::Error,
          "the read-me is not a plain file; Chapterview reports a failure when it starts");
    else
      add(path, Severity::Error,
          "the read-me cannot be read (" + unreadable(path).value_or("read error") +
              "); Chapterview reports a failure when it starts");
  }

  void checkChapter(const std::string& chapter) {
    // Marks where this chapter's findings begin, so that sorting leaves earlier ones in place. It
    // is an index because add() can reallocate the vector, which would invalidate an iterator. The
    // sort is stable, so several findings on one file keep the order they were made in.
    const std::size_t first = findings_.size();
    checkChapterFiles(chapter);
    // A description's findings arise with its media file: put them in path order.
    std::stable_sort(findings_.begin() + static_cast<std::ptrdiff_t>(first), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.file < b.file; });
  }

  void checkChapterFiles(const std::string& chapter) {
    const std::string folder = join(cat_.programFolder(), chapter);
    checkName(folder, chapter);
    // Inside a chapter that leaves the course, everything does.
    const bool outside = checkLink(folder);
    const auto media = cat_.listMediaFiles(chapter);
    if (!media.ok()) {
      add(folder, Severity::Error, media.failure);
      return;
    }
    if (media.value.empty()) add(folder, Severity::Warning, "the chapter has no media files");

    const std::set<std::string> listed(media.value.begin(), media.value.end());
    // The description paths the player would read for the listed media. checkMedia() deals with
    // these, so the loop below leaves them alone.
    std::set<std::string> read;
    for (const std::string& m : media.value) read.insert(cat_.descriptionPath(chapter, m));

    std::vector<std::string> plain;
    std::error_code ec;
    // Links of any kind are looked at, plain files checked.
    for (files::FolderEntry& e : files::listFolder(folder, ec)) {
      if (e.kind == files::Kind::File) plain.push_back(e.name);
      if (!outside) checkLink(join(folder, e.name));
    }
    for (const std::string& name : sorted(plain)) {
      const std::string path = join(folder, name);
      // A plain file gets the first branch that fits: listed media, description, or a name that
      // looks like media; others pass without a finding. The 9 is the length of "desc_" and ".txt"
      // together, which checkDescription() relies on when it cuts both off.
      if (listed.count(name)) {
        checkMedia(chapter, name, path);
      } else if (const std::string low = lower(name); low.size() >= 9 && low.rfind("desc_", 0) == 0 &&
                                                      low.compare(low.size() - 4, 4, ".txt") == 0) {
        // Compared as strings, so descriptionPath() must spell a path just as join(folder, name)
        // does for the two to match.
        if (!read.count(path)) checkDescription(chapter, path, name, media.value);
      } else if (looksLikeUnlistedMedia(name)) {
        // rfind() finds a dot here, because looksLikeUnlistedMedia() refuses names without one.
        add(path, Severity::Warning,
            "looks like media, but \"" + utf8OrReplaced(name.substr(name.rfind('.'))) +
                "\" is not a listed extension, so the player does not show it");
      }
    }
  }

  // A description file that no listed media file reads: either another file
  // whose name differs only in letter case is read in its place, or it
  // describes nothing.
  void checkDescription(const std::string& chapter, const std::string& path, const std::string& name,
                        const std::vector<std::string>& media) {
    for (const std::string& m : media) {
      if (sameIgnoringCase("Desc_" + baseName(m) + ".txt", name)) {
        const std::string used = fileName(cat_.descriptionPath(chapter, m));
        add(path, Severity::Warning,
            "\"" + utf8OrReplaced(used) +
                "\" is read in its place; the two names differ only in letter case");
        // One match is enough: media files that share a base name would otherwise repeat the
        // warning.
        return;
      }
    }
    // Cuts off the 5 bytes of "Desc_" and the 4 of ".txt": "Desc_intro.txt" has 14 bytes, so 5 are
    // taken from offset 5, giving "intro".
    add(path, Severity::Warning,
        "describes no media file: the chapter has no \"" + utf8OrReplaced(name.substr(5, name.size() - 9)) +
            ".\" file with a listed extension");
  }

  void checkMedia(const std::string& chapter, const std::string& name, const std::string& path) {
    checkName(path, name);
    if (const auto why = unreadable(path)) {
      add(path, Severity::Error, "cannot be read (" + *why + "); it is listed but will not play");
    } else {
      // An empty file gets this one error and is not handed to the probe, which could add a second
      // for the same cause.
      if (files::fileInfo(path).size == 0)
        add(path, Severity::Error, "the file is empty; it is listed but will not play");
      else if (probe_)
        if (const auto why = probe_(cat_.mediaPath(chapter, name)))
          add(path, Severity::Error, "the player cannot decode it: " + *why);
    }
    // Reached even when the media file failed, so a broken file and its missing description show
    // up in the same run.
    const std::string desc = cat_.descriptionPath(chapter, name);
    const files::Kind kind = kindOf(desc);
    if (kind == files::Kind::Missing) {
      // Filed under the media file, as there is no description file to point at; the findings
      // below go under the description's own path.
      add(path, Severity::Warning,
          "no description (" + utf8OrReplaced(fileName(desc)) + "); the description box stays empty");
    } else if (kind != files::Kind::File) {
      add(desc, Severity::Warning, "the description is not a plain file, so it counts as missing");
    } else if (const auto text = cat_.descriptionText(chapter, name); !text.ok()) {
      add(desc, Severity::Error,
          "the description cannot be read (" + unreadable(desc).value_or("read error") + ")");
    } else {
      checkText(desc, text);
    }
  }

  Catalogue cat_;
  fs::path course_;  // the course folder as the system resolves it
  // A reference to the caller's probe, which must outlive this object.
  const MediaProbe& probe_;
  std::vector<Finding> findings_;
};

}  // namespace

bool looksLikeUnlistedMedia(std::string_view fileName) {
  // The count goes with the list: more entries would not compile, and fewer would leave empty ones
  // at the end, which match nothing since ext holds at least the dot.
  static constexpr std::array<std::string_view, 30> others = {
      ".mkv", ".webm", ".m4v", ".ogv", ".ogg",  ".oga", ".opus", ".flac", ".m4a", ".aac",
      ".flv", ".f4v",  ".3gp", ".3g2", ".ts",   ".mts", ".m2ts", ".vob",  ".mpe", ".m1v",
      ".m2v", ".divx", ".asf", ".rm",  ".rmvb", ".qt",  ".aif",  ".aiff", ".mid", ".midi"};
  // Only the last dot counts: "Talk.part1.MKV" gives ".mkv", while "notes." gives "." and matches
  // nothing.
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string ext(fileName.substr(dot));
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return std::find(others.begin(), others.end(), ext) != others.end();
}

std::vector<check::Finding> checkContentFolder(const std::string& folder, const MediaProbe& probe) {
  return Checker(folder, probe).run();
}

}  // namespace chapterview
