// The executables' command lines as a new user tries them: each refusal names what was given
// and what would be right, with exit status 2; help, version and an ordinary offline start say
// only what they should.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/app/spawn_game.h"

namespace {

using kelvora::test::RunResult;
using kelvora::test::Spawn;

struct Case {
  const char* name;
  bool server;  // kelvora-server instead of the game
  std::vector<std::string> args;
  int status;
  std::string says;  // a piece of the output
};

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, SaysWhatWasWrongAndWhatWouldBeRight) {
  const Case& c = GetParam();
  kel::test::TempDir dir;
  std::vector<std::string> args = c.args;
  if (!c.server) args.insert(args.end(), {"--headless", "--data-dir", (dir / "data").string()});
  RunResult run = Spawn(dir, c.server ? KELVORA_SERVER_BINARY : KELVORA_BINARY, args);
  EXPECT_EQ(run.status, c.status) << run.output;
  EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  // No range ending in a 300-digit number, no "{false}" defaults, no error said twice.
  EXPECT_FALSE(std::regex_search(run.output, std::regex("[0-9]{20}"))) << run.output;
  EXPECT_EQ(run.output.find("{false}"), std::string::npos) << run.output;
  if (c.status == 2) {
    EXPECT_EQ(run.output.find(c.says), run.output.rfind(c.says)) << run.output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Executables, CommandLineTest,
    ::testing::Values(
        Case{"NegativeFrames", false, {"--frames", "-1"}, 2, "--frames: wants a whole number from 0 up, not '-1'"},
        Case{"WordForFrames", false, {"--frames", "ten"}, 2, "not 'ten'"},
        Case{"NegativeFrameCap", false, {"--max-fps", "-3"}, 2, "--max-fps: wants a whole number from 0 to 1000"},
        Case{"HalfASize", false, {"--size", "12x"}, 2, "wants WIDTHxHEIGHT in pixels, at least 320x240, e.g. 1280x720"},
        Case{"UnknownBenchmark", false, {"--benchmark", "fast"}, 2, "--benchmark: wants nothing (the demo scene) or 'level' (the stunt level), not 'fast'"},
        Case{"UnknownScene", false, {"--scene", "nosuch"}, 2, "--scene: no scene 'nosuch'; the scenes are SampleScene"},
        Case{"UnknownUntilScene", false, {"--until-scene", "Nosuch"}, 2, "--until-scene: no scene 'Nosuch'; the scenes are"},
        Case{"MissingSettingsFile", false, {"--settings", "/missing.json"}, 2, "no settings file at '/missing.json'"},
        Case{"ReportIntoMissingFolder", false, {"--report", "/missing-folder/run.json"}, 2,
             "the folder '/missing-folder' does not exist"},
        Case{"ScreenshotAsBitmap", false, {"--screenshot", "x.bmp"}, 2, "'x.bmp' must end in one of .jpg, .jpeg, .png"},
        Case{"UnknownAutoplayMode", false, {"--autoplay", "flying"}, 2, "no autoplay mode 'flying'; the modes are all"},
        Case{"NoLevels", false, {"--autoplay", "stunt", "--levels", "0"}, 2, "--levels: wants a whole number from 1 to 1000, not '0'"},
        Case{"LevelsWithoutAutoplay", false, {"--levels", "3"}, 2, "--levels requires --autoplay"},
        Case{"Help", false, {"--help"}, 0, "--max-fps FPS               Frame cap, 0 for none (default: 60)"},
        Case{"ServerVersion", true, {"--version"}, 0, "kelvora-server 1."},
        Case{"ServerMissingDocuments", true, {"--documents", "/missing"}, 2, "no documents folder at '/missing'"}),
    [](const auto& info) { return std::string(info.param.name); });

// An ordinary start without a network: the player's terminal stays quiet (the log file keeps
// the information lines).
TEST(CommandLineTest, AnOfflineStartPrintsNothing) {
  kel::test::TempDir dir;
  RunResult run = Spawn(dir, KELVORA_BINARY,
                  {"--headless", "--data-dir", (dir / "data").string(), "--until-scene", "Menu", "--set",
                   "Device.internetReachability=none", "--set", "InternetHandler.probeURL=http://127.0.0.1:1/probe"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
}

}  // namespace
