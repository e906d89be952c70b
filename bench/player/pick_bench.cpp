// One item pick in a chapter of 10 items against the same in a chapter of
// 105,000 files (10,000 items, every other one described in both): the form's media choice (description
// looked up and read, the path to play built) and the subtitle lookup the course watcher adds. Names in
// another letter case come from the chapter's index, made at the chapter choice, so a pick should cost the
// same whatever the chapter holds. Beside them, for scale, one read of the large folder's names: what every
// lookup cost when it listed the folder.
#include <dirent.h>

#include <cstdio>
#include <string>

#include "chapterfixture.h"
#include "compare.h"
#include "frmplayer.h"
#include "subtitles.h"

namespace {

// A chapter of ten items, every other one described.
class SmallChapter {
 public:
  SmallChapter() : dir_("bench-small"), folder_(dir_.path().native()) {
    dir_.write("readMe1st.txt", "Read me.\r\n");
    for (int i = 0; i < 10; ++i) {
      dir_.write("Unit 1/clip " + std::to_string(i) + ".wav", "");
      if (i % 2) dir_.write("Unit 1/Desc_clip " + std::to_string(i) + ".txt", "About it.\r\n");
    }
  }
  const std::string& folder() const { return folder_; }

 private:
  suitetest::ScratchFolder dir_;
  std::string folder_;
};

// Picks the items in turn, as a held arrow key does.
struct Picker {
  chapterview::frmPlayer form;
  int next = 0;
  explicit Picker(const std::string& folder) : form(folder) {
    form.load();
    form.chapterChoice(0);
  }
  std::size_t pick() {
    const int n = static_cast<int>(form.lstMedia.size());
    const int at = next++ % n;
    form.mediaChoice(at);
    const std::string& name = form.lstMedia[static_cast<std::size_t>(at)];
    return form.txtDescription.text.size() +
           chapterview::findSubtitleFile(form.catalogue().programFolder() + "/Unit 1", name).size() +
           form.playing->size();
  }
};

std::size_t bareRead(const std::string& folder) {
  std::size_t n = 0;
  DIR* d = opendir(folder.c_str());
  if (!d) return 0;
  while (readdir(d)) ++n;
  closedir(d);
  return n;
}

}  // namespace

// Every other item of the large chapter described too, in letter case as
// the small chapter's.
void describeEveryOther(const bench::ChapterFixture& large) {
  for (int i = 0; i < bench::ChapterFixture::files; i += 20) {
    char name[64];
    std::snprintf(name, sizeof name, "/Desc_clip %06d.txt", i);
    suitetest::writeFile(large.chapterFolder() + name, "About it.\r\n");
  }
}

int main() {
  const SmallChapter small;
  const bench::ChapterFixture large;
  describeEveryOther(large);
  Picker few(small.folder()), many(large.folder());
  if (few.form.lstMedia.size() != 10 || many.form.lstMedia.size() != bench::ChapterFixture::media) {
    std::fprintf(stderr, "pick_bench: listed %zu and %zu items\n", few.form.lstMedia.size(),
                 many.form.lstMedia.size());
    return 1;
  }
  std::size_t sink = 0;
  bench::printHeader();
  bench::compare({{"item pick, chapter of 10 items (floor)", {}, [&] { sink += few.pick(); }, 200, ""},
                  {"item pick, chapter of 105,000 files (10,000 items)",
                   {},
                   [&] { sink += many.pick(); },
                   200,
                   "~1 x floor"},
                  {"reference: one read of the 105,000 names",
                   {},
                   [&] { sink += bareRead(large.chapterFolder()); },
                   1,
                   ""}},
                 21);
  return sink == 0;
}
