// The catalogue on a folder tree made from the input: chapters that are
// folders, files, links to folders and dangling links; inside them files,
// folders, links and link loops with any names; a read-me that is a file,
// an empty file, a folder or missing. Every answer is checked against the
// tree as it was made.
//
// Input: a read-me byte and its text, then per chapter a name and a kind,
// then per entry a name, a kind and a content.
#include <unistd.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue.h"
#include "nameorder.h"
#include "scratchfolder.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

// Any bytes as a name a folder can hold.
std::string usableName(std::string_view raw) {
  std::string name(raw.substr(0, 255));
  for (char& c : name)
    if (c == '/' || c == '\0') c = '_';
  if (name.empty() || name == "." || name == "..") name.insert(0, "n");
  return name.substr(0, 255);
}

bool listedExtension(const std::string& name) {
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  static const std::set<std::string> known{".avi", ".wmv", ".mov", ".mpg", ".mpeg",
                                           ".dat", ".wav", ".mp3", ".wma", ".mp4"};
  return known.count(ext) != 0;
}

std::string baseOf(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

struct Chapter {
  std::set<std::string> media;               // names the listing must give
  std::map<std::string, std::string> texts;  // plain files (or links to them) and their bytes
  std::vector<std::string> names;            // every entry made
};

// The text file that serves a name: the exact one, else one whose name
// matches ignoring letter case, the first as listed.
std::string servingFile(const Chapter& chapter, const std::string& name) {
  if (chapter.texts.count(name)) return name;
  std::vector<std::string> near;
  for (const auto& text : chapter.texts)
    if (chapterview::sameIgnoringCase(text.first, name)) near.push_back(text.first);
  if (near.empty()) return name;
  chapterview::sortAsListed(near);
  return near.front();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path root = fuzz::scratchFolder() / "program";
  static const fs::path elsewhere = fuzz::scratchFolder() / "elsewhere";
  suitetest::removeTree(root);
  suitetest::removeTree(elsewhere);
  fs::create_directories(root);
  fs::create_directories(elsewhere);
  fuzz::writeFile(elsewhere / "file", "outside");

  fuzz::Reader in(data, size);
  const std::uint8_t readMeKind = in.byte() % 4;
  const std::string readMe(in.until(0));
  if (readMeKind == 1) fuzz::writeFile(root / "readMe1st.txt", readMe);
  if (readMeKind == 2) fs::create_directory(root / "readMe1st.txt");  // a chapter, like any subfolder
  if (readMeKind == 3) fuzz::writeFile(root / "readMe1st.txt", "");

  std::map<std::string, Chapter> chapters;  // the ones that are folders to the catalogue
  if (readMeKind == 2) chapters["readMe1st.txt"];
  const int chapterCount = in.byte() % 4;
  for (int c = 0; c < chapterCount && !in.done(); ++c) {
    const std::string name = usableName(in.until(0));
    const fs::path path = root / name;
    if (fs::exists(fs::symlink_status(path))) continue;
    // The read-me's own name, in any letter case, is the read-me's case above.
    std::string folded = name;
    for (char& ch : folded) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (folded == "readme1st.txt") continue;
    const std::uint8_t kind = in.byte() % 4;
    if (kind == 1) {
      fuzz::writeFile(path, "not a chapter");
      continue;
    }
    if (kind == 2) {
      FUZZ_CHECK(symlink((elsewhere / "missing").c_str(), path.c_str()) == 0);
      continue;
    }
    if (kind == 3) {
      const fs::path target = elsewhere / ("chapter" + std::to_string(c));
      fs::create_directory(target);
      FUZZ_CHECK(symlink(target.c_str(), path.c_str()) == 0);
    } else {
      fs::create_directory(path);
    }
    Chapter& chapter = chapters[name];
    const int entries = in.byte() % 8;
    for (int e = 0; e < entries && !in.done(); ++e) {
      const std::uint8_t entryKind = in.byte() % 6;
      std::string entryName = usableName(in.until(0));
      // Kind 5: the description of the entry made last.
      if (entryKind == 5 && !chapter.names.empty())
        entryName = usableName("Desc_" + baseOf(chapter.names.back()) + ".txt");
      const fs::path at = fs::path(path) / entryName;
      if (fs::exists(fs::symlink_status(at)) || fs::is_symlink(fs::symlink_status(at))) continue;
      if (entryKind == 1) {
        fs::create_directory(at);
      } else if (entryKind == 2) {
        FUZZ_CHECK(symlink((elsewhere / "missing").c_str(), at.c_str()) == 0);
      } else if (entryKind == 3) {
        FUZZ_CHECK(symlink(at.c_str(), at.c_str()) == 0);  // a link that points at itself
      } else if (entryKind == 4) {
        FUZZ_CHECK(symlink((elsewhere / "file").c_str(), at.c_str()) == 0);
        chapter.texts[entryName] = "outside";
        if (listedExtension(entryName)) chapter.media.insert(entryName);
      } else {
        const std::string content(in.until(0));
        fuzz::writeFile(at, content);
        chapter.texts[entryName] = content;
        if (listedExtension(entryName)) chapter.media.insert(entryName);
      }
      chapter.names.push_back(entryName);
    }
  }

  const chapterview::Catalogue catalogue(root.string());
  const auto readMeGot = catalogue.readMeText();
  if (readMeKind == 1 || readMeKind == 3) {
    FUZZ_CHECK(readMeGot.ok());
    FUZZ_CHECK(readMeGot.value == (readMeKind == 1 ? readMe : std::string()));
  } else {
    FUZZ_CHECK(!readMeGot.ok());
    FUZZ_CHECK(readMeGot.value.empty());
  }

  const auto listed = catalogue.listChapters();
  FUZZ_CHECK(listed.ok());
  FUZZ_CHECK(std::set<std::string>(listed.value.begin(), listed.value.end()).size() == listed.value.size());
  FUZZ_CHECK(listed.value.size() == chapters.size());
  for (const auto& name : listed.value) {
    const auto it = chapters.find(name);
    FUZZ_CHECK(it != chapters.end());
    const Chapter& chapter = it->second;
    const auto media = catalogue.listMediaFiles(name);
    FUZZ_CHECK(media.ok());
    FUZZ_CHECK(media.value.size() == chapter.media.size());
    FUZZ_CHECK(std::set<std::string>(media.value.begin(), media.value.end()) == chapter.media);
    for (const auto& entry : chapter.names) {
      FUZZ_CHECK(catalogue.mediaPath(name, entry) == (root / name / entry).string());
      const std::string descName = servingFile(chapter, "Desc_" + baseOf(entry) + ".txt");
      FUZZ_CHECK(catalogue.descriptionPath(name, entry) == (root / name / descName).string());
      const auto text = catalogue.descriptionText(name, entry);
      const auto found = chapter.texts.find(descName);
      FUZZ_CHECK(text.ok());
      FUZZ_CHECK(text.value == (found == chapter.texts.end() ? std::string() : found->second));
    }
  }
  return 0;
}
