// The menu autoplay plays the real menu through taps and keys and reports what it did; a tap
// on a covered button is a failure, not a press.
#include <gtest/gtest.h>

#include "game/autoplay/autoplay.h"
#include "game/core/game_manager.h"
#include "tests/game/menu/menu_fixture.h"

namespace kelvora {
namespace {

class AutoplayTest : public MenuTest {
 protected:
  void RunModes(std::vector<std::unique_ptr<AutoplayMode>> modes) {
    for (const char* level : {"KelvoraGame", "KelvoraGame_TaskMode", "Avatar1"}) kel::SceneManager::AddToBuild(level, [] {});
    kel::SceneManager::AddToBuild("Menu", [] {
      auto* hub = kel::GameObject::Create("PluginManager")->AddComponent<PluginManager>();
      hub->SetEnabled(false);
      hub->toastPopUp = kel::GameObject::Create("ToastPopUp");
      BuildMenuScene();
    });
    engine->LoadSceneNow("Menu");
    AutoplayDriver::Create(std::move(modes), &outcome);
    for (int i = 0; i < 60 * 600 && !outcome.finished; ++i) engine->RunFrame();
  }
  std::vector<std::unique_ptr<AutoplayMode>> Menu() {
    AutoplayRegistry registry;
    RegisterAutoplayModes(registry);
    std::vector<std::unique_ptr<AutoplayMode>> modes;
    modes.push_back(registry.Make("menu"));
    return modes;
  }
  AutoplayOutcome outcome;
};

TEST_F(AutoplayTest, TheMenuModeClaimsTogglesVisitsAndEntersEveryMode) {
  RunModes(Menu());
  ASSERT_TRUE(outcome.finished);
  const nlohmann::json& entry = RunReport::Get()["autoplay"];
  EXPECT_TRUE(outcome.ok) << entry.dump(2);
  const nlohmann::json& mode = entry["modes"][0];
  EXPECT_EQ(mode["bonus"], (nlohmann::json{{"day", 1}, {"openings", 1}, {"amount", 500}}));
  EXPECT_EQ(mode["sound"], (nlohmann::json::array({{{"stored", 0}, {"listenerVolume", 0.0}}, {{"stored", 1}, {"listenerVolume", 1.0}}})));
  EXPECT_EQ(mode["scenesEntered"], (nlohmann::json::array({"KelvoraGame", "KelvoraGame_TaskMode", "Avatar1"})));
  EXPECT_EQ(GameManager::GetAvailableCash(), 500);
  // Every press went through the event system's hit test: the click log shows them in order.
  const auto& clicks = events->ClickLog();
  ASSERT_FALSE(clicks.empty());
  EXPECT_EQ(clicks.front(), "MenuCanvas/DailyBonus/Fit/Panel/Day1/Claim/ClaimButton");
  EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "MenuCanvas/SettingsPage/Fit/Panel/SoundRow/Sound"), 2);
  EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "MenuCanvas/ModeSelectionBG/Fit/Panel/Close"), 2);  // mouse, then keyboard
  EXPECT_EQ(kel::SceneManager::GetActiveScene().name, "Menu");
}

// A mode that taps the Play button while the help page's dimming background covers it.
class CoveredTap : public AutoplayMode {
 public:
  std::string Name() const override { return "covered"; }
  std::string Description() const override { return "taps a covered button"; }
  kel::Routine Play(AutoplayDriver* d) override {
    co_await d->Press("MenuCanvas/DailyBonus/Fit/Panel/Day1/Claim/ClaimButton");
    co_await d->Press("MenuCanvas/MainPage/Help");
    co_await d->Press("MenuCanvas/MainPage/StartGame", 2);
  }
};

TEST_F(AutoplayTest, ATapOnACoveredButtonIsAFailure) {
  std::vector<std::unique_ptr<AutoplayMode>> modes;
  modes.push_back(std::make_unique<CoveredTap>());
  RunModes(std::move(modes));
  ASSERT_TRUE(outcome.finished);
  EXPECT_FALSE(outcome.ok);
  const nlohmann::json& failures = RunReport::Get()["autoplay"]["modes"][0]["failures"];
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].get<std::string>().find("MenuCanvas/MainPage/StartGame"), std::string::npos);
  EXPECT_FALSE(Shown("MenuCanvas/ModeSelectionBG"));
}

}  // namespace
}  // namespace kelvora
