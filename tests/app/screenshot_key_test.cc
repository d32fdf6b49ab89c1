// Where F12 puts its pictures, and that it never writes over an earlier one.
#include "app/screenshot_key.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

// Table rows feed ScreenshotFolder an environment value, an optional user-dirs.dirs line and a
// home folder or none, and one parameterised test compares the path it returns. A second test
// fills a temporary folder and asks NextScreenshotFile for the next name.
struct FolderCase {
  const char* name;
  const char* xdgPicturesDir;
  const char* userDirsLine;  // written to user-dirs.dirs when not null
  // When false, an empty path is passed as home, though the config folder still exists on disk.
  bool home;
  std::string expected;  // relative to the home folder when it starts without '/'
};

class ScreenshotFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ScreenshotFolderTest, FollowsTheDesktopsPicturesFolder) {
  const auto& c = GetParam();
  kel::test::TempDir dir;
  const auto home = dir / "home", config = home / ".config";
  std::filesystem::create_directories(config);
  if (c.userDirsLine) std::ofstream(config / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n" << c.userDirsLine << "\n";
  auto folder = kelvora::ScreenshotFolder(c.xdgPicturesDir, config, c.home ? home : std::filesystem::path());
  // Empty is tested first because home / "" would give the home folder with a trailing slash, not
  // the empty path that NoHome expects.
  std::filesystem::path expected = c.expected.empty() || c.expected[0] == '/' ? std::filesystem::path(c.expected) : home / c.expected;
  EXPECT_EQ(folder, expected);
}

// A relative environment value such as "shots" counts as unset, so the result falls back to
// Pictures under home.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenshotFolderTest,
    ::testing::Values(FolderCase{"Environment", "/srv/shots", nullptr, true, "/srv/shots/Kelvora"},
                      FolderCase{"UserDirsUnderHome", nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"", true, "Bilder/Kelvora"},
                      FolderCase{"UserDirsAbsolute", nullptr, "XDG_PICTURES_DIR=\"/data/pics\"", true, "/data/pics/Kelvora"},
                      FolderCase{"NoUserDirs", nullptr, nullptr, true, "Pictures/Kelvora"},
                      FolderCase{"RelativeEnvironmentIgnored", "shots", nullptr, true, "Pictures/Kelvora"},
                      FolderCase{"NoHome", nullptr, nullptr, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenshotFileTest, TakesTheFirstFreeNumber) {
  kel::test::TempDir dir;
  EXPECT_EQ(kelvora::NextScreenshotFile(dir.Path()), dir / "kelvora-0001.png");
  std::ofstream(dir / "kelvora-0001.png") << "x";
  // The gap at 2 tells the first free number from the highest plus one, which would be 0004.
  std::ofstream(dir / "kelvora-0003.png") << "x";
  EXPECT_EQ(kelvora::NextScreenshotFile(dir.Path()), dir / "kelvora-0002.png");
}

}  // namespace
