// The game's window comes back as the last run left it: its size (the next run's frames are that
// big) and full screen; a size on the command line wins over the remembered one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <utility>

#include "tests/app/spawn_game.h"

namespace {

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  auto be = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
  return {be(16), be(20)};
}

TEST(WindowMemoryTest, TheNextRunOpensAtTheLastSizeAndTheCommandLineWins) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  kel::test::TempDir dir;
  const std::string data = (dir / "data").string();
  auto run = [&](std::vector<std::string> extra, const char* shot) {
    std::vector<std::string> args = {"--data-dir", data, "--scene", "demo", "--frames", "10", "--screenshot",
                                      (dir / shot).string(), "--set", "Device.internetReachability=none"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto result = kelvora::test::Spawn(dir, KELVORA_BINARY, args);
    EXPECT_EQ(result.status, 0) << result.output;
    return PngSize(dir / shot);
  };
  EXPECT_EQ(run({"--size", "800x600"}, "first.png"), std::pair(800, 600));
  EXPECT_EQ(run({}, "second.png"), std::pair(800, 600));
  EXPECT_EQ(run({"--size", "640x480"}, "third.png"), std::pair(640, 480));
  EXPECT_EQ(run({}, "fourth.png"), std::pair(640, 480));
}

}  // namespace
