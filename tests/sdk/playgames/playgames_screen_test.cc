// The play-games screens list what the service keeps and close with their button.
#include "sdk/playgames/playgames_screen.h"

#include <gtest/gtest.h>

#include "engine/ui/event_system.h"
#include "tests/support/engine_fixture.h"

namespace kel::sdk {
namespace {

// Checks that one panel follows the screen selected in the play-games service. The tests fill the
// service's public tables directly and set its screen field; the next frame shows the matching
// list. The close button works the other way round, by setting that field back to None. The
// service is reached through a static Get and is shared with the panel.
class PlayGamesScreensTest : public test::EngineTest {
 protected:
  PlayGamesScreensTest() {
    engine->AddSystem(std::make_unique<EventSystem>());
    screens = &engine->AddSystem(std::make_unique<PlayGamesScreens>());
    LoadScene("Menu");
    Frames(1);
  }
  PlayGamesScreens* screens = nullptr;
};

TEST_F(PlayGamesScreensTest, LeaderboardAndAchievementsListTheirEntriesAndClose) {
  auto& service = PlayGamesPlatform::Get();
  EXPECT_FALSE(screens->Panel()->ActiveInHierarchy());
  service.bestScores = {{"CgkI_coins", 1200}};
  service.achievementPercent = {{"CgkI_first_stunt", 49.6}};
  service.achievementSteps = {{"CgkI_ten_levels", 3}};

  service.screen = PlayGamesScreen::Leaderboard;
  Frames(1);
  ASSERT_TRUE(screens->Panel()->ActiveInHierarchy());
  // Each entry is one line of id and value, ended by a line break even when it is the last.
  EXPECT_EQ(screens->List()->text, "CgkI_coins   1200\n");

  service.screen = PlayGamesScreen::Achievements;
  Frames(1);
  // The percentage is rounded to a whole number, 49.6 to 50. Achievements counted in steps follow
  // those with a percentage.
  EXPECT_EQ(screens->List()->text, "CgkI_first_stunt   50 %\nCgkI_ten_levels   3 steps\n");

  ASSERT_TRUE(EventSystem::Current()->Click(screens->CloseButton()->gameObject()));
  // The click changes the service at once, but the panel only disappears with the next frame.
  EXPECT_EQ(service.screen, PlayGamesScreen::None);
  Frames(1);
  EXPECT_FALSE(screens->Panel()->ActiveInHierarchy());
  EXPECT_EQ(PlayGamesScreenText(service, PlayGamesScreen::None), "Nothing yet");
}

}  // namespace
}  // namespace kel::sdk
