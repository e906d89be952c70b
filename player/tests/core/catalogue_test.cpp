// The catalogue against folder trees made on the spot: what lists, what a
// description resolves to, and what a failure tells the student.
#include "catalogue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>

#include "paths.h"
#include "rowname.h"
#include "scratchfolder.h"
#include "unreadablefile.h"

namespace fs = std::filesystem;
using chapterview::Catalogue;

namespace {

// A fresh program folder. Entries: "name/" makes a folder, "name->target" a
// symbolic link, "name|" a named pipe, "name=text" a file with that text,
// anything else an empty file.
class Tree {
 public:
  Tree() : root_(files::fromPath(dir_.path())) {}

  void add(std::initializer_list<std::string> entries) {
    for (const std::string& e : entries) addOne(e);
  }
  // rel with '/' between its names, which become the system's separators.
  std::string path(std::string rel = {}) const {
    std::replace(rel.begin(), rel.end(), '/', files::separator);
    return rel.empty() ? root_ : files::join(root_, rel);
  }
  Catalogue catalogue() const { return Catalogue(root_); }

 private:
  void addOne(const std::string& e) {
    if (size_t arrow = e.find("->"); arrow != std::string::npos) {
#ifdef _WIN32
      // No links for a plain user: the entry is what the link would name, a
      // copy of it, or nothing when that is not there.
      std::error_code ec;
      const fs::path link = files::toPath(path(e.substr(0, arrow)));
      fs::copy(link.parent_path() / files::toPath(e.substr(arrow + 2)), link, fs::copy_options::recursive,
               ec);
#else
      fs::create_symlink(e.substr(arrow + 2), path(e.substr(0, arrow)));
#endif
    } else if (e.ends_with('/')) {
      fs::create_directories(files::toPath(path(e)));
    } else if (e.ends_with('|')) {
#ifndef _WIN32  // no named pipes in a folder there: the entry is not made
      ASSERT_EQ(mkfifo(path(e.substr(0, e.size() - 1)).c_str(), 0600), 0);
#endif
    } else {
      size_t eq = e.find('=');
      std::ofstream(files::toPath(path(e.substr(0, eq))), std::ios::binary)
          << (eq == std::string::npos ? "" : e.substr(eq + 1));
    }
  }
  suitetest::ScratchFolder dir_{"chapterview"};
  std::string root_;
};

}  // namespace

// Which files of a chapter folder become media items, in listing order.
struct MediaCase {
  const char* what;
  std::vector<std::string> entries;  // inside chapter "c"
  std::vector<std::string> listed;
};

class MediaListing : public ::testing::TestWithParam<MediaCase> {};

TEST_P(MediaListing, ListsExactlyTheMediaFiles) {
  Tree t;
  t.add({"c/", "elsewhere.bin"});
  for (const std::string& e : GetParam().entries) t.add({"c/" + e});
  auto media = t.catalogue().listMediaFiles("c");
  EXPECT_TRUE(media.ok()) << media.failure;
  EXPECT_EQ(media.value, GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, MediaListing,
    ::testing::Values(
        MediaCase{"extension in any case, others left out",
                  {"Intro.AVI", "notes.txt", "Desc_Intro.txt", "Thumbs.db"},
                  {"Intro.AVI"}},
        MediaCase{"listed twice in the extensions, listed once", {"clip.mov"}, {"clip.mov"}},
        MediaCase{"cut at the last dot", {"part.1.wmv", "part.wmv.txt"}, {"part.1.wmv"}},
        MediaCase{"name that is only an extension", {".mp3"}, {".mp3"}},
        MediaCase{
            "near misses", {"clip.mpeg", "clip.mpe", "clip.m4v", "clip.mp", "clip.avi2"}, {"clip.mpeg"}},
        MediaCase{
            "every extension",
            {"a.avi", "b.WMV", "c.Mov", "d.mpg", "e.MPEG", "f.dat", "g.wav", "h.mp3", "i.wma", "j.Mp4"},
            {"a.avi", "b.WMV", "c.Mov", "d.mpg", "e.MPEG", "f.dat", "g.wav", "h.mp3", "i.wma", "j.Mp4"}},
        MediaCase{"no dot, trailing dot, extension as whole name", {"noext", "clip.", "wav", "avi "}, {}},
        MediaCase{"spaces around an entry do not reach the comparison", {"a. wav", "b.wav "}, {}},
        MediaCase{
            "folders are not media and are not looked into", {"movie.avi/", "sub/", "sub/inner.wav"}, {}},
        MediaCase{"links count as what they point to",
                  {"ok.wav->../elsewhere.bin", "gone.mp3->../nothing.bin", "dir.avi->../c"},
                  {"ok.wav"}},
        MediaCase{"a pipe is not a media file", {"stream.wav|"}, {}},
        MediaCase{"names that are not valid text keep their bytes",
                  {"\xff\xfe.wav", "caf\xe9.MP3"},
                  {"caf\xe9.MP3", "\xff\xfe.wav"}},
        MediaCase{"empty chapter", {}, {}}),
    suitetest::NamedByWhat());

// What a media file's description resolves to: its path and its bytes.
struct DescriptionCase {
  const char* what;
  std::vector<std::string> entries;  // inside chapter "c"
  std::string media;
  // Expected even where no such file exists, because the path is worked out from the names alone.
  std::string descFile;  // relative to the chapter folder
  // Empty for a file of zero length, and just as well for one that is missing or is not a plain
  // file.
  std::string text;
};

class Descriptions : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(Descriptions, ReadsTheMatchingFileWholeOrNothing) {
  const DescriptionCase& c = GetParam();
  Tree t;
  t.add({"c/"});
  for (const std::string& e : c.entries) t.add({"c/" + e});
  Catalogue cat = t.catalogue();
  EXPECT_EQ(cat.descriptionPath("c", c.media), t.path("c/" + c.descFile));
  auto text = cat.descriptionText("c", c.media);
  // A media file without a usable description is a normal case, so it gives ok() with empty text
  // and no failure.
  EXPECT_TRUE(text.ok()) << text.failure;
  EXPECT_EQ(text.value, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, Descriptions,
    ::testing::Values(
        DescriptionCase{"line ends and code-page bytes as they are",
                        {"Intro.AVI", "Desc_Intro.txt=one\r\ntwo\rthree\n\x80\xe9\r\n"},
                        "Intro.AVI",
                        "Desc_Intro.txt",
                        "one\r\ntwo\rthree\n\x80\xe9\r\n"},
        DescriptionCase{"base name keeps its inner dots",
                        {"part.1.wmv", "Desc_part.1.txt=first part", "Desc_part.txt=wrong"},
                        "part.1.wmv",
                        "Desc_part.1.txt",
                        "first part"},
        DescriptionCase{"empty base name", {".mp3", "Desc_.txt=dot"}, ".mp3", "Desc_.txt", "dot"},
        DescriptionCase{"missing", {"clip.wav"}, "clip.wav", "Desc_clip.txt", ""},
        DescriptionCase{"zero length", {"clip.wav", "Desc_clip.txt"}, "clip.wav", "Desc_clip.txt", ""},
        DescriptionCase{
            "a folder of that name", {"clip.wav", "Desc_clip.txt/"}, "clip.wav", "Desc_clip.txt", ""},
        DescriptionCase{
            "a dangling link", {"clip.wav", "Desc_clip.txt->nowhere"}, "clip.wav", "Desc_clip.txt", ""},
        DescriptionCase{
            "a pipe does not block", {"clip.wav", "Desc_clip.txt|"}, "clip.wav", "Desc_clip.txt", ""},
        DescriptionCase{"a link to a file",
                        {"clip.wav", "real=linked", "Desc_clip.txt->real"},
                        "clip.wav",
                        "Desc_clip.txt",
                        "linked"},
        DescriptionCase{"native bytes in the name",
                        {"\xff.wav", "Desc_\xff.txt=raw"},
                        "\xff.wav",
                        "Desc_\xff.txt",
                        "raw"}),
    suitetest::NamedByWhat());

// Chapters and items come in the order the courses were authored in: names
// compared ignoring letter case, character by character on their upper-cased
// forms, numbers as text. The same rule for both lists.
TEST(Order, ChaptersAndItemsByTheirUpperCasedNames) {
#ifdef _WIN32
  GTEST_SKIP() << "names that are not text, or differ only in letter case, cannot be made there; "
                  "the order itself is nameorder_test's";
#endif
  const struct {
    const char* what;
    std::vector<std::string> names;  // in the expected order
  } rows[] = {
      {"numbered chapters", {"01 Getting Started", "02 Finding the Keys", "10 Review"}},
      {"letter case ignored", {"apple", "Banana", "cherry"}},
      {"digits as text, no number order", {"item 10", "item 100", "item 9"}},
      // On upper-cased names '_' (0x5F) comes after the letters; lower-cased it would not.
      {"upper-cased, not lower-cased", {"ab", "a_b", "a~b"}},
      {"accented letters by their upper case", {"eve", "Zeta", "\xc3\xa9mile"}},
      {"a byte that is not UTF-8 is its code-page character",
       {"f",
        "\xe9"
        "a",
        "\xc3\xa9"
        "b"}},
      {"names equal but for case, by their bytes", {"X-ray", "x-ray"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    Tree chapters, items;
    items.add({"c/"});
    std::vector<std::string> media;
    for (const std::string& n : r.names) {
      chapters.add({n + "/"});
      items.add({"c/" + n + ".wav"});
      media.push_back(n + ".wav");
    }
    EXPECT_EQ(chapters.catalogue().listChapters().value, r.names);
    EXPECT_EQ(items.catalogue().listMediaFiles("c").value, media);
  }
}

// A file the catalogue builds a name for is found by its exact name first,
// else by a plain file whose name differs only in letter case.
TEST(LetterCase, DescriptionsReadMeAndDocumentsFoundIgnoringCase) {
#ifdef _WIN32
  GTEST_SKIP() << "names that differ only in letter case are one file on this system's file systems";
#endif
  const struct {
    const char* what;
    std::vector<std::string> entries;  // inside chapter "c"
    std::string media;
    std::string descFile;  // empty: none, the description is empty
    std::string text;
  } rows[] = {
      {"both in other cases", {"CLIP2.MP4", "desc_clip2.TXT=two"}, "CLIP2.MP4", "desc_clip2.TXT", "two"},
      {"the exact name first",
       {"a.wav", "DESC_A.TXT=other", "Desc_a.txt=exact", "desc_a.txt=too"},
       "a.wav",
       "Desc_a.txt",
       "exact"},
      {"of two near names the first listed",
       {"a.wav", "desc_A.txt=second", "DESC_a.txt=first"},
       "a.wav",
       "DESC_a.txt",
       "first"},
      {"a folder does not count", {"a.wav", "DESC_A.TXT/", "desc_a.TXT=file"}, "a.wav", "desc_a.TXT", "file"},
      {"letters beyond ASCII",
       {"\xc3\x89lan.wav", "desc_\xc3\xa9LAN.txt=elan"},
       "\xc3\x89lan.wav",
       "desc_\xc3\xa9LAN.txt",
       "elan"},
      {"a longer name is no match", {"a.wav", "desc_a.txt.bak=no", "desc_ab.txt=no"}, "a.wav", "", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    Tree t;
    t.add({"c/"});
    for (const std::string& e : r.entries) t.add({"c/" + e});
    Catalogue cat = t.catalogue();
    EXPECT_EQ(
        cat.descriptionPath("c", r.media),
        t.path("c/" + (r.descFile.empty() ? "Desc_" + chapterview::baseName(r.media) + ".txt" : r.descFile)));
    auto text = cat.descriptionText("c", r.media);
    EXPECT_TRUE(text.ok()) << text.failure;
    EXPECT_EQ(text.value, r.text);
  }

  Tree t;
  t.add({"README1ST.TXT=upper", "INFO.PDF", "PlayerManual.pdf", "playermanual.PDF", "info.pdf.txt"});
  Catalogue cat = t.catalogue();
  EXPECT_EQ(cat.readMeText().value, "upper");
  EXPECT_EQ(cat.documentPath("Info.pdf"), t.path("INFO.PDF"));
  EXPECT_EQ(cat.documentPath("PlayerManual.pdf"), t.path("PlayerManual.pdf"));
  EXPECT_EQ(cat.documentPath("Other.pdf"), "");
  t.add({"readMe1st.txt=exact"});
  EXPECT_EQ(cat.readMeText().value, "exact");
}

// Names in another letter case come from an index of the chapter made at
// its listing; it follows the folder as it changes, whether the change
// comes at once (within the file system's time step) or long after.
TEST(LetterCase, TheIndexFollowsTheFolder) {
  for (const bool settled : {false, true}) {
    SCOPED_TRACE(settled ? "folder settled long ago" : "folder just made");
    Tree t;
    t.add({"c/", "c/a.wav", "c/b.wav", "c/DESC_B.TXT=b"});
    if (settled) {
      const struct timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, t.path("c").c_str(), hourAgo, 0), 0);
    }
    Catalogue cat = t.catalogue();
    ASSERT_EQ(cat.listMediaFiles("c").value, (std::vector<std::string>{"a.wav", "b.wav"}));
    EXPECT_EQ(cat.descriptionText("c", "b.wav").value, "b");
    EXPECT_EQ(cat.descriptionText("c", "a.wav").value, "");
    t.add({"c/desc_a.TXT=added"});
    EXPECT_EQ(cat.descriptionText("c", "a.wav").value, "added");
    fs::rename(t.path("c/desc_a.TXT"), t.path("c/DESC_a.txt"));
    EXPECT_EQ(cat.descriptionPath("c", "a.wav"), t.path("c/DESC_a.txt"));
    fs::remove(t.path("c/DESC_a.txt"));
    EXPECT_EQ(cat.descriptionText("c", "a.wav").value, "");
    EXPECT_EQ(cat.descriptionText("c", "b.wav").value, "b");
  }
}

// Every immediate subfolder is a chapter, whatever its name; files and
// nested folders are not.
TEST(Chapters, EverySubfolderAndNothingElse) {
#ifdef _WIN32
  GTEST_SKIP() << "names that are not text and links cannot be made there";
#endif
  Tree t;
  t.add({"Intro/", "Unit 1.5/", ".hidden/", "Intro/nested/", "caf\xe9/", "readMe1st.txt", "clip.avi",
         "linked->Intro", "dangling->nowhere", "filelink->clip.avi"});
  auto chapters = t.catalogue().listChapters();
  EXPECT_TRUE(chapters.ok()) << chapters.failure;
  EXPECT_EQ(chapters.value, (std::vector<std::string>{".hidden", "caf\xe9", "Intro", "linked", "Unit 1.5"}));

  Tree empty;
  empty.add({"readMe1st.txt", "a.wav"});
  auto none = empty.catalogue().listChapters();
  EXPECT_TRUE(none.ok());
  EXPECT_TRUE(none.value.empty());
}

// A chapter with a dot in its name is opened by its name, not cut.
TEST(Chapters, DottedChapterListsItsMedia) {
  Tree t;
  // Cutting the chapter at its dot, as is done for a media name, would lead to "Unit 1", which
  // does not exist here. The media name a.wav is still cut, to find Desc_a.txt.
  t.add({"Unit 1.5/", "Unit 1.5/a.wav", "Unit 1.5/Desc_a.txt=about a"});
  Catalogue cat = t.catalogue();
  EXPECT_EQ(cat.listMediaFiles("Unit 1.5").value, std::vector<std::string>{"a.wav"});
  EXPECT_EQ(cat.descriptionText("Unit 1.5", "a.wav").value, "about a");
  EXPECT_EQ(cat.mediaPath("Unit 1.5", "a.wav"), t.path("Unit 1.5/a.wav"));
}

TEST(ReadMe, WholeFileOrAFailureNamingThePath) {
  Tree t;
  t.add({"readMe1st.txt=Welcome\r\n\r\nto the course\x85"});
  auto text = t.catalogue().readMeText();
  EXPECT_TRUE(text.ok());
  EXPECT_EQ(text.value, "Welcome\r\n\r\nto the course\x85");

  Tree empty;
  empty.add({"readMe1st.txt"});
  EXPECT_TRUE(empty.catalogue().readMeText().ok());

  struct {
    const char* entry;
    const char* says;
  } broken[] = {{"other.txt", "was not found"},
                {"readMe1st.txt/", "not a plain file"},
#ifndef _WIN32  // no links or named pipes there
                {"readMe1st.txt->nowhere", "was not found"},
                {"readMe1st.txt|", "not a plain file"}
#endif
  };
  for (const auto& b : broken) {
    Tree bad;
    bad.add({b.entry});
    auto r = bad.catalogue().readMeText();
    EXPECT_FALSE(r.ok()) << b.entry;
    EXPECT_TRUE(r.value.empty()) << b.entry;
    EXPECT_NE(r.failure.find("\"" + bad.path("readMe1st.txt") + "\""), std::string::npos) << r.failure;
    EXPECT_NE(r.failure.find(b.says), std::string::npos) << r.failure;
  }
}

// From the root of a tree the separator is not doubled.
TEST(Paths, PlainJoiningFromAnyFolder) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX folders";
#endif
  struct {
    const char* folder;
    const char* media;
    const char* desc;
  } rows[] = {{"/", "/c/a.b.wav", "/c/Desc_a.b.txt"},
              {"/srv/course", "/srv/course/c/a.b.wav", "/srv/course/c/Desc_a.b.txt"},
              {"/srv/course/", "/srv/course/c/a.b.wav", "/srv/course/c/Desc_a.b.txt"}};
  for (const auto& r : rows) {
    Catalogue cat(r.folder);
    EXPECT_EQ(cat.mediaPath("c", "a.b.wav"), r.media);
    EXPECT_EQ(cat.descriptionPath("c", "a.b.wav"), r.desc);
  }
  EXPECT_NE(Catalogue("/").readMeText().failure.find("\"/readMe1st.txt\""), std::string::npos);
  // A name that looks absolute stays inside the folder.
  EXPECT_EQ(Catalogue("/srv").mediaPath("/etc", "x.wav"), "/srv//etc/x.wav");
}

TEST(Failures, MissingProgramFolderAndVanishedChapter) {
  Tree t;
  t.add({"Intro/", "Intro/a.wav", "Intro/Desc_a.txt=about"});
  // The same Catalogue is used before and after the chapter goes. Its first listing succeeds, so
  // the later failure can only come from looking at the disk again.
  Catalogue cat = t.catalogue();
  ASSERT_EQ(cat.listChapters().value, std::vector<std::string>{"Intro"});

  fs::remove_all(t.path("Intro"));
  auto media = cat.listMediaFiles("Intro");
  EXPECT_FALSE(media.ok());
  EXPECT_TRUE(media.value.empty());
  EXPECT_NE(media.failure.find("\"" + t.path("Intro") + "\""), std::string::npos) << media.failure;
  EXPECT_NE(media.failure.find("not found"), std::string::npos) << media.failure;
  // The same lost chapter that fails to list gives an ok() and empty description, as for any
  // description that is not there.
  auto desc = cat.descriptionText("Intro", "a.wav");
  EXPECT_TRUE(desc.ok());
  EXPECT_EQ(desc.value, "");

  // The name exists again, but as a plain file, and that must not pass for an empty chapter.
  t.add({"Intro=now a file"});
  EXPECT_FALSE(cat.listMediaFiles("Intro").ok());

  Catalogue gone(t.path("no-such-folder"));
  auto chapters = gone.listChapters();
  EXPECT_FALSE(chapters.ok());
  EXPECT_NE(chapters.failure.find(t.path("no-such-folder")), std::string::npos) << chapters.failure;
}

// Reads that fail for root too: a chapter that is a file, a description and
// the read-me that list as files but whose bytes cannot be read, and a
// program folder reached through a plain file.
TEST(Failures, UnreadableFilesAndFolders) {
  Tree t;
  t.add({"plain=x", "open/", "open/b.wav"});
  const suitetest::UnreadableFile heldDesc(t.path("open/Desc_b.txt")), heldReadMe(t.path("readMe1st.txt"));
  ASSERT_TRUE(heldDesc.made() && heldReadMe.made());
  Catalogue cat = t.catalogue();
  EXPECT_NE(cat.listMediaFiles("plain").failure.find("it is not a folder"), std::string::npos);
  auto desc = cat.descriptionText("open", "b.wav");
  EXPECT_FALSE(desc.ok());
  EXPECT_EQ(desc.value, "");
  auto readMe = cat.readMeText();
  EXPECT_FALSE(readMe.ok());
  EXPECT_NE(readMe.failure.find("cannot be read"), std::string::npos) << readMe.failure;
  Catalogue through(t.path("plain/below"));
  auto chapters = through.listChapters();
  EXPECT_FALSE(chapters.ok());
  EXPECT_NE(chapters.failure.find("it is not a folder"), std::string::npos) << chapters.failure;
}
