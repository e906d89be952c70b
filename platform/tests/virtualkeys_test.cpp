// Qt keys as Windows names them, for both programs' key-down handlers:
// virtual-key codes and the modifier mask.
#include "virtualkeys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include "mediastrip.h"
#include "patience.h"

namespace {

struct VkCase {
  int qtKey;
  Qt::KeyboardModifiers mods;
  int vk;
};

TEST(KeyMap, VirtualKeys) {
  const VkCase cases[] = {
      // The keys the key-down filter looks at.
      {Qt::Key_Space, Qt::ShiftModifier, 32},
      {Qt::Key_R, Qt::ControlModifier | Qt::AltModifier, 82},
      {Qt::Key_Left, {}, 37},
      {Qt::Key_Up, {}, 38},
      {Qt::Key_Right, {}, 39},
      {Qt::Key_Down, {}, 40},
      {Qt::Key_Escape, {}, 27},
      {Qt::Key_Control, Qt::ControlModifier, 17},
      {Qt::Key_F1, {}, 112},
      {Qt::Key_CapsLock, {}, 20},
      // Letters are the same key in either case; shifted symbols are the key they are on.
      {Qt::Key_A, Qt::ShiftModifier, 65},
      {Qt::Key_Z, {}, 90},
      {Qt::Key_7, {}, 55},
      {Qt::Key_Ampersand, Qt::ShiftModifier, 55},
      {Qt::Key_ParenRight, Qt::ShiftModifier, 48},
      {Qt::Key_Colon, Qt::ShiftModifier, 186},
      {Qt::Key_Question, Qt::ShiftModifier, 191},
      {Qt::Key_QuoteDbl, Qt::ShiftModifier, 222},
      {Qt::Key_F12, {}, 123},
      {Qt::Key_Return, {}, 13},
      {Qt::Key_Backtab, Qt::ShiftModifier, 9},
      // The number pad has codes of its own.
      {Qt::Key_5, Qt::KeypadModifier, 101},
      {Qt::Key_Plus, Qt::KeypadModifier, 107},
      {Qt::Key_Left, Qt::KeypadModifier, 37},
      // Keys the media strip reports too.
      {Qt::Key_VolumeUp, {}, 175},
      {Qt::Key_MediaTogglePlayPause, {}, 179},
      {Qt::Key_AltGr, {}, 18},
      {Qt::Key_NumLock, {}, 144},
      {Qt::Key_Meta, Qt::MetaModifier, 91},
      {Qt::Key_Adiaeresis, {}, 0},
  };
  for (const VkCase& c : cases) EXPECT_EQ(vkeys::virtualKey(c.qtKey, c.mods), c.vk) << std::hex << c.qtKey;
}

TEST(KeyMap, ModifierMask) {
  EXPECT_EQ(vkeys::shiftMask({}), 0);
  EXPECT_EQ(vkeys::shiftMask(Qt::ShiftModifier), 1);
  EXPECT_EQ(vkeys::shiftMask(Qt::ControlModifier | Qt::AltModifier), 6);
  EXPECT_EQ(vkeys::shiftMask(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier),
            7);
}

// The strip reports a key with the same map: a shifted digit is its key.
TEST(KeyMap, MediaStripReportsKeysWithTheSameMap) {
  MediaStrip strip(MediaStrip::Layout::ControlsOnly);
  strip.show();
  QApplication::setActiveWindow(&strip);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&strip, suitetest::patienceMs));
  strip.setFocus();
  QSignalSpy keys(&strip, &MediaStrip::keyDown);
  QTest::keyClick(&strip, Qt::Key_Exclam, Qt::ShiftModifier);
  QTest::keyClick(&strip, Qt::Key_7, Qt::KeypadModifier);
  // Shift itself, then its key; the keypad's 7.
  ASSERT_EQ(keys.count(), 3);
  EXPECT_EQ(keys[0].at(0).toInt(), 16);
  EXPECT_EQ(keys[1].at(0).toInt(), 49);
  EXPECT_EQ(keys[1].at(1).toInt(), 1);
  EXPECT_EQ(keys[2].at(0).toInt(), 103);
}

}  // namespace
