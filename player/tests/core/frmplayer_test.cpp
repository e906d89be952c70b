// Chapterview's form without a window: what each event leaves in the
// controls' models and asks of the window, on folder trees made on the spot.
#include "frmplayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "paths.h"
#include "playergeometry.h"
#include "scratchfolder.h"

namespace fs = std::filesystem;
using chapterview::Description;
using chapterview::frmPlayer;
using chapterview::Placement;

namespace chapterview {
void PrintTo(const Description& d, std::ostream* os) {
  *os << (d.kind == Description::Kind::Failure ? "failure \"" : "file \"") << d.text << '"';
}
}  // namespace chapterview

namespace {

using Kind = Description::Kind;

// The catalogue lists in the file system's order, which is not ours to predict.
std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

int indexOf(const std::vector<std::string>& names, const std::string& name) {
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// A program folder: "name/" makes a folder, "name=text" a file with that text.
struct Program {
  explicit Program(const std::vector<std::string>& entries) {
    for (const std::string& e : entries) {
      if (e.ends_with('/')) {
        fs::create_directories(dir / e);
      } else {
        const auto eq = e.find('=');
        dir.write(e.substr(0, eq), eq == std::string::npos ? "" : e.substr(eq + 1));
      }
    }
  }
  // rel with '/' between its names, which become the system's separators.
  std::string path(std::string rel = {}) const {
    std::replace(rel.begin(), rel.end(), '/', files::separator);
    return rel.empty() ? files::fromPath(dir.path()) : files::join(files::fromPath(dir.path()), rel);
  }
  suitetest::ScratchFolder dir{"frmplayer"};
};

struct LoadCase {
  const char* what;
  std::vector<std::string> entries;
  std::vector<std::string> chapters;
  const char* failureHas;  // nullptr: no failure
  std::string description;
};

class PlayerLoad : public ::testing::TestWithParam<LoadCase> {};

// The load step: chapters first, then the read-me; a failure stops there,
// keeps what was listed, sets no height and leaves the description empty.
TEST_P(PlayerLoad, ListsReadsAndStopsAtTheFirstFailure) {
  const LoadCase& c = GetParam();
  const Program program(c.entries);
  frmPlayer form(program.path());
  form.load();
  EXPECT_EQ(sorted(form.cboChapter), c.chapters);
  EXPECT_EQ(form.chapterIndex, -1);
  EXPECT_EQ(form.txtDescription, (Description{Kind::FileBytes, c.description}));
  if (c.failureHas) {
    ASSERT_TRUE(form.failureBox);
    EXPECT_NE(form.failureBox->find(c.failureHas), std::string::npos) << *form.failureBox;
    EXPECT_FALSE(form.outerHeight);
    EXPECT_TRUE(form.playerShown()) << "the design size shows the player";
  } else {
    EXPECT_FALSE(form.failureBox) << *form.failureBox;
    EXPECT_EQ(form.outerHeight, chapterview::collapsedHeight);
    EXPECT_FALSE(form.playerShown());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayerLoad,
    ::testing::Values(
        LoadCase{"chapters and read-me", {"readMe1st.txt=Hi\r\n", "b/", "A/"}, {"A", "b"}, nullptr, "Hi\r\n"},
        LoadCase{"no chapters", {"readMe1st.txt=Hi"}, {}, nullptr, "Hi"},
        LoadCase{"no read-me", {"A/", "B/"}, {"A", "B"}, "readMe1st.txt", ""},
        LoadCase{
            "read-me is a folder", {"readMe1st.txt/", "A/"}, {"A", "readMe1st.txt"}, "readMe1st.txt", ""}));

TEST(PlayerLoad, MissingProgramFolderFailsBeforeTheReadMe) {
  const Program program({});
  frmPlayer form(program.path("gone"));
  form.load();
  ASSERT_TRUE(form.failureBox);
  EXPECT_NE(form.failureBox->find("gone"), std::string::npos) << *form.failureBox;
  EXPECT_TRUE(form.cboChapter.empty());
  EXPECT_FALSE(form.outerHeight);
}

// Picks in the chapter box and the media list, as the window reports them.
class PlayerChoice : public ::testing::Test {
 protected:
  PlayerChoice() {
    form.load();
    form.started();
  }
  int chapter(const std::string& name) const { return indexOf(form.cboChapter, name); }
  int media(const std::string& name) const { return indexOf(form.lstMedia, name); }
  Program program{{"readMe1st.txt=Welcome", "Alpha/one.wav", "Alpha/two.mp3", "Alpha/notes.txt",
                   "Alpha/Desc_one.txt=About one", "Beta/four.avi", "Gone/x.wav"}};
  frmPlayer form{program.path()};
};

TEST_F(PlayerChoice, ChapterFillsTheListSelectsNothingAndCollapsesWhereItStands) {
  ASSERT_TRUE(form.mediaChoice(-1) == false);
  EXPECT_FALSE(form.chapterChoice(chapter("Alpha")));
  EXPECT_EQ(sorted(form.lstMedia), (std::vector<std::string>{"one.wav", "two.mp3"}));
  EXPECT_EQ(form.mediaIndex, -1);
  EXPECT_EQ(form.txtDescription, (Description{Kind::FileBytes, "Welcome"}));
  EXPECT_EQ(form.outerHeight, chapterview::collapsedHeight);
  EXPECT_EQ(form.placement, Placement::None);

  // Out of range: nothing changes.
  EXPECT_FALSE(form.chapterChoice(99));
  EXPECT_FALSE(form.mediaChoice(2));
  EXPECT_EQ(form.lstMedia.size(), 2u);
  EXPECT_FALSE(form.playing);
}

TEST_F(PlayerChoice, MediaDescribesPlaysExpandsAndCentresVertically) {
  ASSERT_FALSE(form.mediaChoice(0)) << "no chapter picked yet";
  form.chapterChoice(chapter("Alpha"));
  ASSERT_TRUE(form.mediaChoice(media("one.wav")));
  EXPECT_EQ(form.mediaIndex, media("one.wav"));
  EXPECT_EQ(form.txtDescription, (Description{Kind::FileBytes, "About one"}));
  EXPECT_EQ(form.playing, program.path("Alpha/one.wav"));
  EXPECT_EQ(form.outerHeight, chapterview::expandedHeight);
  EXPECT_EQ(form.placement, Placement::Vertical);
  EXPECT_TRUE(form.playerShown());

  // The same item again plays it again.
  ASSERT_TRUE(form.mediaChoice(media("one.wav")));
  EXPECT_EQ(form.playing, program.path("Alpha/one.wav"));

  // No description file: an empty description, and it still plays.
  ASSERT_TRUE(form.mediaChoice(media("two.mp3")));
  EXPECT_EQ(form.txtDescription, (Description{Kind::FileBytes, ""}));
  EXPECT_EQ(form.playing, program.path("Alpha/two.mp3"));

  // Another chapter shrinks the window and leaves the player playing, unseen.
  form.chapterChoice(chapter("Beta"));
  EXPECT_EQ(form.outerHeight, chapterview::collapsedHeight);
  EXPECT_FALSE(form.playerShown());
  EXPECT_EQ(form.playing, program.path("Alpha/two.mp3"));
  EXPECT_EQ(form.placement, Placement::None);
}

// What the window plays and marks comes from the form's answer, not from its indexes.
TEST_F(PlayerChoice, AnswersWithThePickedChapterAndItem) {
  auto pick = [this] {
    const std::string* c = form.pickedChapter();
    const std::string* i = form.pickedItem();
    return std::pair(c ? *c : "-", i ? *i : "-");
  };
  using Pick = std::pair<std::string, std::string>;
  EXPECT_EQ(pick(), (Pick{"-", "-"}));
  form.chapterChoice(chapter("Alpha"));
  EXPECT_EQ(pick(), (Pick{"Alpha", "-"}));
  form.mediaChoice(media("two.mp3"));
  EXPECT_EQ(pick(), (Pick{"Alpha", "two.mp3"}));
  form.mediaChoice(7);
  EXPECT_EQ(pick(), (Pick{"Alpha", "two.mp3"})) << "a choice out of range changes nothing";
  form.chapterChoice(chapter("Beta"));
  EXPECT_EQ(pick(), (Pick{"Beta", "-"})) << "the item playing on is not one of this chapter";
}

TEST_F(PlayerChoice, ChapterGoneSinceTheStartSaysWhyAndListsNothing) {
  suitetest::removeTree(program.path("Gone"));
  EXPECT_TRUE(form.chapterChoice(chapter("Gone")));
  EXPECT_TRUE(form.lstMedia.empty());
  EXPECT_EQ(form.txtDescription.kind, Kind::Failure);
  EXPECT_NE(form.txtDescription.text.find("Gone"), std::string::npos) << form.txtDescription.text;
  EXPECT_EQ(form.outerHeight, chapterview::collapsedHeight);
}

// A placing is done again once when the window's frame turns up, then never.
TEST_F(PlayerChoice, PlacingIsRedoneOnceAfterTheFrameArrives) {
  EXPECT_EQ(form.placementAfterFrameChange(), Placement::Centred);
  EXPECT_EQ(form.placementAfterFrameChange(), Placement::None);
  form.chapterChoice(chapter("Alpha"));
  form.mediaChoice(0);
  EXPECT_EQ(form.placementAfterFrameChange(), Placement::Vertical);
  EXPECT_EQ(form.placementAfterFrameChange(), Placement::None);
}

TEST(PlayerDocuments, OnlyAFileBesideTheProgramIsOpened) {
  const Program program({"Info.pdf=%PDF-1.4", "PlayerManual.pdf/"});
  const frmPlayer form(program.path());
  EXPECT_EQ(form.documentPath("Info.pdf"), program.path("Info.pdf"));
  EXPECT_EQ(form.documentPath("PlayerManual.pdf"), std::nullopt) << "a folder is no document";
  EXPECT_EQ(form.documentPath("Missing.pdf"), std::nullopt);

  // In another letter case, when the exact name is not there.
  const Program upper({"INFO.PDF=%PDF-1.4", "PlayerManual.pdf/", "playermanual.PDF=%PDF-1.4"});
  const frmPlayer other(upper.path());
  EXPECT_EQ(other.documentPath("Info.pdf"), upper.path("INFO.PDF"));
  EXPECT_EQ(other.documentPath("PlayerManual.pdf"), upper.path("playermanual.PDF"));
}

}  // namespace
