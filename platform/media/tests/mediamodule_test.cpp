// The strip without its media module: a module that is missing, is not a
// library, is cut short or lacks the entry point leaves the item at "Cannot play", the
// controls as they were and nothing of the media framework loaded; once the
// module is there the same strip plays.
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QSlider>
#include <filesystem>

#include "mediaclips.h"
#include "mediamodule.h"
#include "mediastrip.h"
#include "scratchfolder.h"

namespace {

using mediatest::clip;
using mediatest::eventually;
using mediatest::now;

bool frameworkMapped() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

QString surfaceClass(const MediaStrip& strip) {
  const auto* area = strip.findChild<QWidget*>(QStringLiteral("videoArea"));
  return area ? QString::fromLatin1(area->metaObject()->className()) : QString();
}

TEST(MediaModule, CannotPlayWithoutItThenPlaysOnceThere) {
  const suitetest::ScratchFolder dir("module");
  const std::filesystem::path notALibrary = dir.path() / media::kModuleFileName;
  {
    std::FILE* f = std::fopen(notALibrary.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(
        "\x7f"
        "ELF but nothing after it\n",
        f);
    std::fclose(f);
  }
  // A copy cut short, as a broken download or a full disc leaves it.
  const std::filesystem::path cut = dir.path() / "cut" / media::kModuleFileName;
  std::filesystem::create_directory(cut.parent_path());
  std::filesystem::copy_file(media::moduleFile(), cut);
  std::filesystem::resize_file(cut, 8000);
  const struct {
    const char* what;
    std::filesystem::path file;
  } broken[] = {{"missing", dir.path() / "absent" / media::kModuleFileName},
                {"not a library", notALibrary},
                {"cut short", cut},
                {"no entry point", WITHOUT_ENTRY}};

  const QString item = clip(QStringLiteral("a.wav"));
  MediaStrip strip(MediaStrip::Layout::VideoAbove);
  strip.resize(513, 297);
  strip.show();
  for (const auto& c : broken) {
    SCOPED_TRACE(c.what);
    media::setModuleFile(c.file);
    QSignalSpy states(&strip, &MediaStrip::playStateChanged);
    strip.setURL(item);
    strip.play();  // tries the module again
    EXPECT_EQ(strip.statusText(), QStringLiteral("Cannot play a.wav")) << now(strip);
    EXPECT_EQ(strip.playState(), MediaStrip::Ready);
    EXPECT_EQ(surfaceClass(strip), QStringLiteral("QWidget")) << "the black place of the picture stays";
    // The controls answer as before.
    auto* volume = strip.findChild<QSlider*>(QStringLiteral("volume"));
    volume->setValue(70);
    EXPECT_EQ(volume->value(), 70);
    strip.setMuted(true);
    strip.setMuted(false);
    strip.stop();
    EXPECT_EQ(strip.playState(), MediaStrip::Stopped);
    strip.setURL({});
    EXPECT_EQ(strip.statusText(), QStringLiteral("Ready"));
    EXPECT_FALSE(frameworkMapped());
  }

  // The module beside this test, as beside a program.
  media::setModuleFile({});
  EXPECT_EQ(media::moduleFile().parent_path(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
  strip.setURL(item);
  EXPECT_TRUE(eventually([&] { return strip.playState() == MediaStrip::Playing; })) << now(strip);
  EXPECT_EQ(strip.statusText(), QStringLiteral("Playing a.wav"));
  EXPECT_EQ(surfaceClass(strip), QStringLiteral("QVideoWidget"));
  EXPECT_TRUE(frameworkMapped());
}

}  // namespace
