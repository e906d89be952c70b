// The catalogue on either system, on what a course made anywhere holds:
// chapter and item names outside the ANSI code page, in the authors' order,
// descriptions found in another letter case, and a description another
// program holds open. catalogue_test pins what only Linux's file system
// has (names that are not text, names differing only in letter case side by
// side, links, pipes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue.h"
#include "scratchfolder.h"
#include "unreadablefile.h"

using chapterview::Catalogue;

namespace {

class Course : public ::testing::Test {
 protected:
  void write(const std::string& rel, const std::string& bytes = "x") const {
    suitetest::writeFile(dir_ / suitetest::u8path(rel), bytes);
  }
  Catalogue catalogue() const { return Catalogue(suitetest::u8string(dir_.path())); }

  suitetest::ScratchFolder dir_{"course"};
};

TEST_F(Course, ChaptersAndItemsNamedInCyrillicInTheAuthorsOrder) {
  write("readMe1st.txt", "Добро пожаловать");
  write("10 Итоги/итог.wav");
  write("03 Урок/Вступление.wav");
  write("03 Урок/ёлка.mp4");
  write("03 Урок/Desc_Вступление.txt", "Intro\r\n");
  write("03 Урок/Ёжик.avi");
  write("03 Урок/desc_ЁЖИК.TXT", "Found in another letter case");
  write("01 Начало/a.wav");
  const Catalogue cat = catalogue();
  const auto chapters = cat.listChapters();
  ASSERT_TRUE(chapters.ok()) << chapters.failure;
  EXPECT_EQ(chapters.value, (std::vector<std::string>{"01 Начало", "03 Урок", "10 Итоги"}));
  const auto items = cat.listMediaFiles("03 Урок");
  ASSERT_TRUE(items.ok()) << items.failure;
  // Ё (U+0401) before В (U+0412): upper-cased, by code.
  EXPECT_EQ(items.value, (std::vector<std::string>{"Ёжик.avi", "ёлка.mp4", "Вступление.wav"}));
  EXPECT_EQ(cat.descriptionText("03 Урок", "Вступление.wav").value, "Intro\r\n");
  EXPECT_EQ(cat.descriptionText("03 Урок", "Ёжик.avi").value, "Found in another letter case");
  const auto none = cat.descriptionText("03 Урок", "ёлка.mp4");
  EXPECT_TRUE(none.ok()) << none.failure;
  EXPECT_EQ(none.value, "");
  EXPECT_EQ(cat.readMeText().value, "Добро пожаловать");
}

TEST_F(Course, ADescriptionThatCannotBeReadIsAFailureNotAnEnd) {
  write("01 Start/clip.wav");
  const suitetest::UnreadableFile held(dir_ / "01 Start" / "Desc_clip.txt");
  ASSERT_TRUE(held.made());
  const Catalogue cat = catalogue();
  EXPECT_EQ(cat.listMediaFiles("01 Start").value, std::vector<std::string>{"clip.wav"});
  const auto desc = cat.descriptionText("01 Start", "clip.wav");
  EXPECT_FALSE(desc.ok());
  EXPECT_EQ(desc.value, "");
}

}  // namespace
