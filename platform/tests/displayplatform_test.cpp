// The platform the programs ask Qt for, from the session's environment and
// the command line: xcb wherever an X display is there, and never over a
// choice the user made.
#include <gtest/gtest.h>

#include "displayplatform.h"

namespace {

using Args = std::vector<std::string>;

struct Case {
  const char* name;
  displayplatform::Session session;
  Args in, out;
};

TEST(DisplayPlatform, ChoosesXcbWhereAnXDisplayIsThereAndKeepsTheUsersChoice) {
  const Case cases[] = {
      {"wayland desktop with Xwayland",
       {":0", "wayland-0", ""},
       {"prog"},
       {"prog", "-platform", "xcb;wayland"}},
      {"X11 session", {":0", "", ""}, {"prog", "x"}, {"prog", "-platform", "xcb", "x"}},
      {"no X display: Qt's own choice", {"", "wayland-0", ""}, {"prog"}, {"prog"}},
      {"nothing at all", {"", "", ""}, {"prog"}, {"prog"}},
      {"QT_QPA_PLATFORM chosen", {":0", "wayland-0", "wayland"}, {"prog"}, {"prog"}},
      {"QT_QPA_PLATFORM offscreen", {":0", "", "offscreen"}, {"prog"}, {"prog"}},
      {"-platform on the command line",
       {":0", "wayland-0", ""},
       {"prog", "-platform", "wayland"},
       {"prog", "-platform", "wayland"}},
      {"--platform",
       {":0", "", ""},
       {"prog", "--platform", "offscreen"},
       {"prog", "--platform", "offscreen"}},
      {"-platform=", {":0", "", ""}, {"prog", "-platform=offscreen"}, {"prog", "-platform=offscreen"}},
      // The program's own name is no option, whatever it is called.
      {"program named -platform", {":0", "", ""}, {"-platform"}, {"-platform", "-platform", "xcb"}},
      {"-platformx is no choice",
       {":0", "", ""},
       {"prog", "-platformx"},
       {"prog", "-platform", "xcb", "-platformx"}},
  };
  for (const Case& c : cases) EXPECT_EQ(displayplatform::qtArguments(c.session, c.in), c.out) << c.name;
}

// QApplication keeps argc by reference and the pointers of argv, and strips
// what it reads: the built arguments must stay whole and end in a null.
TEST(DisplayPlatform, ArgumentsEndInANullAsTheCRuntimeGivesThem) {
  char prog[] = "prog", extra[] = "x";
  char* argv[] = {prog, extra, nullptr};
  displayplatform::Arguments args(2, argv);
  ASSERT_GE(args.argc(), 2);
  EXPECT_STREQ(args.argv()[0], "prog");
  EXPECT_STREQ(args.argv()[args.argc() - 1], "x");
  EXPECT_EQ(args.argv()[args.argc()], nullptr);
}

}  // namespace
