// The menu drawn in a window at several sizes: every button of each page is drawn where the
// event system hits it (a real SDL click at its drawn centre presses it), and the picture is a
// scene, not one colour. With KELVORA_SHOTS=DIR each page is also saved there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/core/pref_keys.h"
#include "game/localization/language_handler.h"
#include "game/localization/text_reader.h"
#include "game/menu/menu.h"
#include "game/options/desktop_options.h"
#include "game/scenes/menu_scene.h"
#include "tests/engine/render/display_fixture.h"

namespace kelvora {
namespace {

struct Size {
  int width, height;
};

class MenuDisplayTest : public kel::test::DisplayTest, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    OpenWindow(GetParam().width, GetParam().height);
    clock->SetFrameStep(0.1);  // long frames: the animations settle in few drawn frames
    events = &engine->AddSystem(std::make_unique<kel::EventSystem>());
    engine->AddSystem(std::make_unique<kel::TweenSystem>());
    store = kel::PreferenceStore::OpenInMemory();
    kel::PreferenceStore::SetCurrent(store.get());
    // The shipped text table, read in a first scene as the game's start-up reads it, so the
    // pages show their words.
    kel::Application::Configure({.productName = "Kelvora", .assetsPath = KELVORA_ASSETS_DIR});
    LoadScene("SampleScene", [] {
      auto* texts = kel::GameObject::Create("PluginManager");
      texts->AddComponent<TextReader>();
      texts->AddComponent<LanguageHandler>()->deviceLanguage = "English";
    });
    Frames(1);
    LoadScene("Menu", BuildMenuScene);
  }
  void Shot(const std::string& page) {
    const char* dir = std::getenv("KELVORA_SHOTS");
    if (!dir || !*dir) return;
    render->CaptureScreenshot(std::string(dir) + "/" + page + "_" + std::to_string(GetParam().width) + "x" +
                              std::to_string(GetParam().height) + ".png");
    Frames(1);
  }
  // How many distinct colours (in steps of 1/16) the last frame holds.
  std::size_t Colours() const {
    const kel::Bitmap* f = render->LastFrame();
    std::set<int> seen;
    for (int y = 0; y < f->Height(); y += 7)
      for (int x = 0; x < f->Width(); x += 7) {
        kel::Color c = f->GetPixel(x, y);
        seen.insert(static_cast<int>(c.r * 15) << 8 | static_cast<int>(c.g * 15) << 4 | static_cast<int>(c.b * 15));
      }
    return seen.size();
  }
  // Every control a tap can reach is pressed by a real click at its drawn centre.
  void ClickEveryButtonOf(const char* page, const std::vector<std::string>& expected) {
    std::vector<std::string> reached;
    for (kel::Selectable* s : events->NavigableSelectables()) reached.push_back(kel::EventSystem::PathOf(s->gameObject()));
    for (const auto& path : expected) EXPECT_NE(std::find(reached.begin(), reached.end(), path), reached.end()) << page << ": " << path;
    for (const auto& path : expected) {
      kel::GameObject* go = kel::GameObject::Find(path);
      ASSERT_TRUE(go) << path;
      kel::Rect r = go->GetComponent<kel::RectTransform>()->ScreenRect();
      // What the event system hits at the centre is the button itself, and it is drawn there.
      EXPECT_EQ(kel::FindHandlerUpwards<kel::PointerClickHandler>(events->RaycastAt(r.Center())),
                kel::FindHandlerUpwards<kel::PointerClickHandler>(go))
          << path;
      kel::Color drawn = PixelFromBottom(static_cast<int>(r.Center().x), static_cast<int>(r.Center().y));
      EXPECT_GT(drawn.r + drawn.g + drawn.b, 0.25f) << page << ": nothing bright drawn at " << path;
    }
  }

  kel::EventSystem* events;
  std::unique_ptr<kel::PreferenceStore> store;
};

TEST_P(MenuDisplayTest, EveryPageIsDrawnWhereItIsPressed) {
  const std::string bonus = "MenuCanvas/DailyBonus/Fit/Panel/Day1/Claim/ClaimButton";
  RunFor(1.5);
  Shot("bonus");
  EXPECT_GT(Colours(), 40u);
  ClickEveryButtonOf("bonus", {bonus});
  // A real click on the claim button.
  kel::Rect r = kel::GameObject::Find(bonus)->GetComponent<kel::RectTransform>()->ScreenRect();
  int x = static_cast<int>(r.Center().x), y = GetParam().height - 1 - static_cast<int>(r.Center().y);
  PushClick(x, y, true);
  Frames(1);
  PushClick(x, y, false);
  Frames(2);
  ASSERT_FALSE(kel::GameObject::Find("MenuCanvas/DailyBonus"));
  RunFor(3);
  Shot("main");
  EXPECT_GT(Colours(), 60u);
  ClickEveryButtonOf("main", {"MenuCanvas/MainPage/StartGame", "MenuCanvas/MainPage/Settings", "MenuCanvas/MainPage/Help",
                              "MenuCanvas/MainPage/MoreGames", "MenuCanvas/MainPage/Share", "MenuCanvas/MainPage/SignIn",
                              "MenuCanvas/MainPage/Leaderboard", "MenuCanvas/MainPage/Achievements", "MenuCanvas/LanguageButton"});
  // The keyboard's focus is marked: Right from nothing selects Play, and the frame is drawn
  // around it.
  engine->Input().QueueKey(kel::Key::Right, true);
  Frames(1);
  engine->Input().QueueKey(kel::Key::Right, false);
  Frames(2);
  ASSERT_TRUE(events->CurrentSelectedGameObject());
  EXPECT_EQ(events->CurrentSelectedGameObject()->Name(), "StartGame");
  kel::Rect play = events->CurrentSelectedGameObject()->GetComponent<kel::RectTransform>()->ScreenRect();
  // The frame's gold line runs just above the button's top edge: look for it up that column.
  bool gold = false;
  for (int dy = -12; dy <= 12 && !gold; ++dy) {
    kel::Color c = PixelFromBottom(static_cast<int>(play.x + play.width / 2), static_cast<int>(play.YMax()) + dy);
    gold = c.r > 0.85f && c.g > 0.75f && c.b < 0.5f;
  }
  EXPECT_TRUE(gold);
  Shot("focus");
  Menu& menu = *kel::GameObject::FindObjectOfType<Menu>();
  menu.OnSettingsClick();
  RunFor(1);
  Shot("settings");
  ClickEveryButtonOf("settings", {"MenuCanvas/SettingsPage/Fit/Panel/SoundRow/Sound", "MenuCanvas/SettingsPage/Fit/Panel/Options",
                                  "MenuCanvas/SettingsPage/Fit/Panel/Back"});
  ASSERT_TRUE(events->Click(*kel::GameObject::Find("MenuCanvas/SettingsPage/Fit/Panel/Options")));
  RunFor(0.5);
  Shot("options");
  const std::string card = "OptionsCanvas/OptionsPage/Fit/OptionsCard";
  const std::string keys = "OptionsCanvas/OptionsPage/Fit/ControlsCard";
  ClickEveryButtonOf("options", {card + "/DISPLAY/Full screen/Less", card + "/DISPLAY/Render scale/More",
                                 card + "/QUALITY AND SOUND/Effects volume/More", card + "/Language", card + "/Controls",
                                 card + "/Back"});
  ASSERT_TRUE(events->Click(*kel::GameObject::Find(card + "/Controls")));
  RunFor(0.5);
  Shot("controls");
  ClickEveryButtonOf("controls", {keys + "/Forward/Key", keys + "/EnterExit/Key", keys + "/Reset", keys + "/Done"});
  ASSERT_TRUE(events->Click(*kel::GameObject::Find(keys + "/Forward/Key")));
  Frames(2);
  Shot("controls_waiting");
  kel::GameObject::Find("OptionsCanvas/OptionsPage")->SetActive(false);
  menu.OnHomeClick();
  menu.OnHelpClick();
  RunFor(1);
  Shot("help");
  ClickEveryButtonOf("help", {"MenuCanvas/Help/Fit/HelpPage/Close"});
  menu.OnHomeClick();
  menu.OnNewPlayClick();
  RunFor(1);
  Shot("modes");
  ClickEveryButtonOf("modes", {"MenuCanvas/ModeSelectionBG/Fit/Panel/StuntRamps", "MenuCanvas/ModeSelectionBG/Fit/Panel/TaskMode",
                               "MenuCanvas/ModeSelectionBG/Fit/Panel/Avatar", "MenuCanvas/ModeSelectionBG/Fit/Panel/Close"});
  menu.OnModeBackClick();
  menu.ThemeSelectionOn();
  RunFor(1);
  Shot("themes");
  ClickEveryButtonOf("themes", {"MenuCanvas/ThemeSelection/Fit/Panel/City", "MenuCanvas/ThemeSelection/Fit/Panel/Avatar"});
  menu.OnHomeClick();
  menu.OnPlayClick();
  RunFor(0.5);
  Shot("loading");
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuDisplayTest, ::testing::Values(Size{1280, 720}, Size{800, 600}, Size{1000, 1000}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
}  // namespace kelvora

namespace kelvora {
namespace {

// The options that need a window: stored, then read and applied as the game starts (vsync),
// or as the options page applies them (window size, full screen).
class WindowOptionsTest : public kel::test::DisplayTest {};

TEST_F(WindowOptionsTest, StoredWindowOptionsTakeEffect) {
  OpenWindow(1280, 720);
  auto prefs = kel::PreferenceStore::OpenInMemory();
  DesktopOptions fallback;  // vsync on; Xvfb's software driver may not offer it, so only off is seen
  prefs->SetInt(kKeyVsync, 0);
  prefs->SetInt(kKeyWindowWidth, 1024);
  prefs->SetInt(kKeyWindowHeight, 768);
  ApplyDesktopOptions(*engine, LoadDesktopOptions(*prefs, fallback), true);
  Frames(2);
  EXPECT_FALSE(window->VsyncActive());
  EXPECT_EQ(window->GetPlacement().width, 1024);
  EXPECT_EQ(window->GetPlacement().height, 768);
  prefs->SetInt(kKeyFullScreen, 1);
  ApplyDesktopOptions(*engine, LoadDesktopOptions(*prefs, fallback), true);
  Frames(2);
  EXPECT_TRUE(window->IsFullscreen());
  EXPECT_EQ(CurrentDesktopOptions().fullScreen, true);
}

}  // namespace
}  // namespace kelvora
