// Caps Lock on a real X server: switched off when toggled on, left alone
// while its key is held down.
#include "capslock.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>

namespace {

void* display() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? static_cast<void*>(x11->display()) : nullptr;
}

// The X server's own key events, as a keyboard makes them.
void xdotool(const QStringList& args) {
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0) << args.join(u' ').toStdString();
}

class CapsLock : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_NE(display(), nullptr);
  }
  void TearDown() override { capslock::x11::unlock(display()); }
};

TEST_F(CapsLock, ToggledOnIsSwitchedOff) {
  capslock::x11::lock(display());
  ASSERT_TRUE(capslock::isOn());
  capslock::releaseIfToggled();
  EXPECT_FALSE(capslock::isOn());
  capslock::releaseIfToggled();  // off stays off
  EXPECT_FALSE(capslock::isOn());
}

TEST_F(CapsLock, HeldDownIsLeftAlone) {
  xdotool({QStringLiteral("keydown"), QStringLiteral("Caps_Lock")});
  ASSERT_TRUE(capslock::isHeldDown());
  ASSERT_TRUE(capslock::isOn());
  capslock::releaseIfToggled();
  EXPECT_TRUE(capslock::isOn());

  xdotool({QStringLiteral("keyup"), QStringLiteral("Caps_Lock")});
  EXPECT_FALSE(capslock::isHeldDown());
  capslock::releaseIfToggled();
  EXPECT_FALSE(capslock::isOn());
}

TEST_F(CapsLock, ClearToggleActsEvenWhileHeld) {
  xdotool({QStringLiteral("keydown"), QStringLiteral("Caps_Lock")});
  capslock::clearToggle();
  EXPECT_FALSE(capslock::isOn());
  xdotool({QStringLiteral("keyup"), QStringLiteral("Caps_Lock")});
  EXPECT_FALSE(capslock::isOn());  // the release does not lock again
}

}  // namespace
