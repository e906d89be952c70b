// Listing the media of a chapter of 100,000 files against the least any
// listing must do: read the folder's names once (opendir/readdir, the names
// kept). Both run alternately on the same folder in the same run.
#include <dirent.h>

#include <cstdio>
#include <string>
#include <vector>

#include "catalogue.h"
#include "chapterfixture.h"
#include "compare.h"

namespace {

std::vector<std::string> bareRead(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = opendir(folder.c_str());
  if (!d) return names;
  while (const dirent* e = readdir(d)) names.emplace_back(e->d_name);
  closedir(d);
  return names;
}

// What a listing costs that tests the name before anything else and takes
// the file's type from the folder entry: the reach of the catalogue's own
// listing, shown beside it so that the gap is visible in every run.
std::vector<std::string> readdirMedia(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = opendir(folder.c_str());
  if (!d) return names;
  while (const dirent* e = readdir(d))
    if (chapterview::isMediaName(e->d_name) && e->d_type == DT_REG) names.emplace_back(e->d_name);
  closedir(d);
  return names;
}

}  // namespace

int main() {
  const bench::ChapterFixture fixture;
  const chapterview::Catalogue catalogue(fixture.folder());

  // The figures mean nothing if the listing is wrong: say so, loudly.
  const auto listed = catalogue.listMediaFiles(fixture.chapter);
  const std::size_t bare = bareRead(fixture.chapterFolder()).size();
  if (!listed.ok() || listed.value.size() != bench::ChapterFixture::media ||
      bare != bench::ChapterFixture::files + 2) {
    std::fprintf(stderr, "catalogue_bench: listed %zu media (want %d), read %zu names: %s\n",
                 listed.value.size(), bench::ChapterFixture::media, bare, listed.failure.c_str());
    return 1;
  }

  std::size_t sink = 0;
  bench::printHeader();
  bench::compare({{"bare folder read, 100,000 names (floor)",
                   {},
                   [&] { sink += bareRead(fixture.chapterFolder()).size(); },
                   1,
                   ""},
                  {"Catalogue::listMediaFiles, 10,000 of 100,000",
                   {},
                   [&] { sink += catalogue.listMediaFiles(fixture.chapter).value.size(); },
                   1,
                   "<= 1.5 x floor"},
                  {"reference: readdir, name test first, type from the entry",
                   {},
                   [&] { sink += readdirMedia(fixture.chapterFolder()).size(); },
                   1,
                   ""}},
                 21);
  return sink == 0;
}
