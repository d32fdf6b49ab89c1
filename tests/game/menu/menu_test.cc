// The menu controller and its daily bonus in the real "Menu" scene: first start, the sound
// button, the bonus due check on the wall clock, the claim and the pages.
#include <gtest/gtest.h>

#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/menu/menu_texts.h"
#include "tests/game/menu/menu_fixture.h"

namespace kelvora {
namespace {

// Drives the menu scene and checks the outcome in the visible objects, the stored preferences, the
// recorded toasts and the active scene. Tests first fill the in-memory store, because the menu
// reads it while it opens, and then tap buttons or call the Menu's handlers directly. An empty
// store makes the daily bonus page open in place of the main page, so tests about other pages
// store the current time before opening.
constexpr const char* kSound = "MenuCanvas/SettingsPage/Fit/Panel/SoundRow/Sound";

TEST_F(MenuTest, FirstStartHasTheSoundOnAndTheFourSocialKeysAtZero) {
  OpenMenu();
  EXPECT_EQ(Menu::_audiovol, 1);
  EXPECT_EQ(TheMenu().audiotxt->text, menu_texts::kSoundOn);
  EXPECT_EQ(TheMenu().sound->sprite, TheMenu().soundON);
  EXPECT_FLOAT_EQ(kel::AudioListener::Volume(), 1.f);
  // The default of -1 tells a key stored as 0 from a missing one.
  for (std::string_view key : {kKeySharedFB, kKeySharedTwitter, kKeyFollowInsta, kKeySubYoutube}) {
    EXPECT_TRUE(Prefs().HasKey(key)) << key;
    EXPECT_EQ(Prefs().GetInt(key, -1), 0) << key;
  }
  EXPECT_FALSE(Prefs().HasKey(kKeyAudioSet));  // nothing stored until the player chooses
}

TEST_F(MenuTest, TheSoundButtonPressedTwiceStoresZeroThenOneAndTheListenerFollows) {
  Prefs().SetString(kKeyCurrentTime, kel::DateTime::Now().ToIsoString());  // no bonus in the way
  OpenMenu();
  Tap("MenuCanvas/MainPage/Settings");
  ASSERT_TRUE(Shown(kSound));
  Tap(kSound);
  EXPECT_EQ(Prefs().GetInt(kKeyAudioSet, -1), 0);
  EXPECT_FLOAT_EQ(kel::AudioListener::Volume(), 0.f);
  EXPECT_EQ(TheMenu().audiotxt->text, menu_texts::kSoundOff);
  EXPECT_EQ(TheMenu().sound->sprite, TheMenu().soundOFF);
  Tap(kSound);
  EXPECT_EQ(Prefs().GetInt(kKeyAudioSet, -1), 1);
  EXPECT_FLOAT_EQ(kel::AudioListener::Volume(), 1.f);
  EXPECT_EQ(TheMenu().audiotxt->text, menu_texts::kSoundOn);
  // A later menu reads the stored setting.
  Prefs().SetInt(kKeyAudioSet, 0);
  OpenMenu();
  EXPECT_FLOAT_EQ(kel::AudioListener::Volume(), 0.f);
  EXPECT_EQ(TheMenu().audiotxt->text, menu_texts::kSoundOff);
}

// The limit is a full 24 hours inclusive, not a change of date: with now at noon on the 10th,
// 12:00 on the 9th is due and 12:01 is not.
TEST_F(MenuTest, TheBonusIsDueAfterAWholeDayByTheWallClock) {
  const kel::DateTime now = *kel::DateTime::FromParts(2027, 3, 10, 12, 0, 0);
  struct Case {
    const char* what;
    const char* storedTime;  // null: never opened
    int storedDay;           // -1: no key
    bool opens;
    // For a due bonus the stored day goes up by one without stopping at 7, while the day shown
    // does stop there: a stored 7 becomes 8 and shows 7. With no key the first opening gives 1 for
    // both. A day of 0 marks rows where the bonus stays closed and the day is not compared.
    int day, storedAfter;
  } cases[] = {
      {"never opened", nullptr, -1, true, 1, 1},
      {"23:59 after", "2027-03-09 12:01:00", 3, false, 0, 3},
      {"24:00 after", "2027-03-09 12:00:00", 3, true, 4, 4},
      {"clock set back an hour", "2027-03-10 13:00:00", 3, false, 0, 3},
      {"a day after a time in the future is still not due", "2027-03-09 13:00:00", 3, false, 0, 3},
      {"the eighth opening shows day 7", "2027-03-01 08:00:00", 7, true, 7, 8},
      {"an unreadable time counts as never opened", "10/03/2027 12:00", 2, true, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewStore();
    Now(now);
    if (c.storedTime) Prefs().SetString(kKeyCurrentTime, c.storedTime);
    if (c.storedDay >= 0) Prefs().SetInt(kKeyCurrentDay, c.storedDay);
    // The due check runs as the menu opens, so clock, time and day must be in place before this
    // call.
    OpenMenu();
    EXPECT_EQ(Bonus().dailyBonusON, c.opens);
    EXPECT_EQ(Shown("MenuCanvas/DailyBonus"), c.opens);
    EXPECT_EQ(Shown("MenuCanvas/MainPage"), !c.opens);
    EXPECT_EQ(Shown("MenuCanvas/LanguageButton"), !c.opens);
    EXPECT_EQ(Prefs().GetInt(kKeyCurrentDay, -1), c.storedAfter);
    if (!c.opens) continue;
    EXPECT_EQ(Bonus().day, c.day);
    // Opening the page already stores the new time, before any claim, so the next 24 hours count
    // from here.
    EXPECT_EQ(Prefs().GetString(kKeyCurrentTime), "2027-03-10 12:00:00");
    for (int d = 1; d <= 7; ++d) {
      std::string day = "MenuCanvas/DailyBonus/Fit/Panel/Day" + std::to_string(d);
      EXPECT_EQ(Shown(day + "/Claim"), d == c.day) << d;
      kel::Color expected = d == c.day ? kel::Color::White() : Bonus().textColor;
      EXPECT_EQ(Bonus().textDays[static_cast<std::size_t>(d - 1)]->color, expected) << d;
      EXPECT_EQ(Bonus().textDaysNum[static_cast<std::size_t>(d - 1)]->color, expected) << d;
    }
  }
}

TEST_F(MenuTest, TheClaimPaysTheDaysCashWithAToastAndShowsTheMenu) {
  struct Case {
    int storedDay;
    // A stored day n leads to day n + 1, at most 7: no key pays day 1, a stored 1 pays day 2, and
    // both 7 and 20 pay day 7.
    int paid;
  } cases[] = {{-1, 500}, {1, 750}, {7, 5000}, {20, 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedDay);
    // Each balance is expected to hold this row's payment alone, 750 and not 1250 on the second
    // row, so nothing may carry over from the row before. With no stored time the bonus is due in
    // every row.
    NewStore();
    if (c.storedDay >= 0) Prefs().SetInt(kKeyCurrentDay, c.storedDay);
    OpenMenu();
    int day = Bonus().day;
    Tap("MenuCanvas/DailyBonus/Fit/Panel/Day" + std::to_string(day) + "/Claim/ClaimButton");
    EXPECT_EQ(GameManager::GetAvailableCash(), c.paid);
    EXPECT_EQ(Toasts(), (nlohmann::json::array({{{"kind", "in-game"}, {"message", std::to_string(c.paid) + " Cash Received"}}})));
    EXPECT_FALSE(Bonus().dailyBonusON);
    EXPECT_FALSE(Shown("MenuCanvas/DailyBonus"));
    EXPECT_TRUE(Shown("MenuCanvas/MainPage"));
    EXPECT_TRUE(Shown("MenuCanvas/LanguageButton"));
  }
}

TEST_F(MenuTest, AClaimBeforeAnyBonusDayPaysNothingButStillClosesThePage) {
  OpenMenu();
  Bonus().day = 0;
  TheMenu().ClaimButtonClick();
  Frames(1);
  EXPECT_EQ(GameManager::GetAvailableCash(), 0);
  EXPECT_TRUE(Toasts().empty());
  EXPECT_FALSE(Bonus().dailyBonusON);
  EXPECT_FALSE(Shown("MenuCanvas/DailyBonus"));
  EXPECT_TRUE(Shown("MenuCanvas/MainPage"));
  EXPECT_TRUE(Shown("MenuCanvas/LanguageButton"));
}

TEST_F(MenuTest, HomeLeavesAClosedThemeSelectionAloneAndClosesThePages) {
  Prefs().SetString(kKeyCurrentTime, kel::DateTime::Now().ToIsoString());
  OpenMenu();
  Menu& menu = TheMenu();
  int enables = 0;
  // Counts both directions, so a page switched on and off again within one call would still show
  // as 2.
  struct Counter : kel::Behaviour {
    int* n = nullptr;
    void OnEnable() override { ++*n; }
    void OnDisable() override { ++*n; }
  };
  // The pointer is null until this assignment, so the counter must not be enabled earlier; it
  // relies on the page being inactive while the counter is added.
  menu.ThemeSelection->AddComponent<Counter>()->n = &enables;
  menu.OnSettingsClick();
  menu.OnHomeClick();
  EXPECT_EQ(enables, 0);
  EXPECT_FALSE(menu.ThemeSelection->ActiveInHierarchy());
  EXPECT_TRUE(menu.mpage->ActiveInHierarchy());
  EXPECT_FALSE(menu.setpage->ActiveInHierarchy());
  // Open, Home closes it.
  menu.ThemeSelectionOn();
  menu.OnHelpClick();
  EXPECT_TRUE(menu.helppage->ActiveInHierarchy());
  menu.OnHomeClick();
  EXPECT_FALSE(menu.ThemeSelection->ActiveInHierarchy());
  EXPECT_FALSE(menu.helppage->ActiveInHierarchy());
  EXPECT_FALSE(menu.helpblackbg->ActiveInHierarchy());
}

TEST_F(MenuTest, TheModeCardsLoadTheirScenes) {
  Prefs().SetString(kKeyCurrentTime, kel::DateTime::Now().ToIsoString());
  struct Case {
    const char* card;
    const char* scene;
  } cases[] = {{"StuntRamps", "KelvoraGame"}, {"TaskMode", "KelvoraGame_TaskMode"}, {"Avatar", "Avatar1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    // An empty scene under the expected name gives the card something to load, so that the active
    // scene's name shows which one it asked for.
    kel::SceneManager::AddToBuild(c.scene, [] {});
    OpenMenu();
    Tap("MenuCanvas/MainPage/StartGame");
    ASSERT_TRUE(Shown("MenuCanvas/ModeSelectionBG"));
    EXPECT_FALSE(Shown("MenuCanvas/LanguageButton"));
    Tap(std::string("MenuCanvas/ModeSelectionBG/Fit/Panel/") + c.card);
    EXPECT_EQ(kel::SceneManager::GetActiveScene().name, c.scene);
    EXPECT_EQ(Menu::loadedlevelname, c.scene);
  }
}

}  // namespace
}  // namespace kelvora

namespace kelvora {
namespace {

// Every picture and text of what is open lies inside the window, in small, large, narrow and
// wide windows alike.
TEST_F(MenuTest, EveryPageStaysInsideTheWindowFromSmallToLargeAndNarrowToWide) {
  struct Size {
    int w, h;
  } sizes[] = {{800, 600}, {1280, 720}, {2560, 1440}, {600, 900}, {2560, 900}, {1024, 768}};
  auto outside = [](const std::string& where) {
    std::vector<std::string> out;
    float w = static_cast<float>(kel::Screen::Width()), h = static_cast<float>(kel::Screen::Height());
    for (auto* g : kel::GameObject::FindObjectsOfType<kel::Graphic>()) {
      // Graphics with these four names may reach past the window and are not measured.
      if (!g->IsActiveAndEnabled() || g->Name() == "Dim" || g->Name() == "Vignette" || g->Name() == "HelpBlackBG" ||
          g->Name() == "Loading")
        continue;
      kel::Rect r = g->GetRectTransform()->ScreenRect();
      // One pixel of slack on each side: in an 800 wide window a right edge up to 801 passes.
      if (r.x < -1 || r.y < -1 || r.XMax() > w + 1 || r.YMax() > h + 1) out.push_back(where + ": " + kel::EventSystem::PathOf(g->gameObject()));
    }
    return out;
  };
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    // The size is set before the menu is built, so that the layout starts from it; the lambda
    // above reads the same size for its limits.
    kel::Screen::SetSize(s.w, s.h);
    // With an empty store the bonus page opens first, and the claim below then leads to the main
    // page.
    NewStore();
    OpenMenu();
    RunFor(1);
    EXPECT_EQ(outside("bonus"), std::vector<std::string>{});
    TheMenu().ClaimButtonClick();
    RunFor(4);
    EXPECT_EQ(outside("main page"), std::vector<std::string>{});
    TheMenu().OnSettingsClick();
    RunFor(1);
    EXPECT_EQ(outside("settings"), std::vector<std::string>{});
    TheMenu().OnHomeClick();
    TheMenu().OnHelpClick();
    RunFor(1);
    EXPECT_EQ(outside("help"), std::vector<std::string>{});
    TheMenu().OnHomeClick();
    TheMenu().OnNewPlayClick();
    RunFor(1);
    EXPECT_EQ(outside("modes"), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace kelvora

namespace kelvora {
namespace {

// The sign-in button with no network says so (the play-games sign-in itself stays silent
// offline).
TEST_F(MenuTest, TheSignInButtonOfflineTellsThePlayerTheNetworkIsMissing) {
  Prefs().SetString(kKeyCurrentTime, kel::DateTime::Now().ToIsoString());
  OpenMenu();
  // The message is expected for a missing network, so the test stops here if the hub believes it
  // has one.
  ASSERT_FALSE(PluginManager::Instance->isInternetAvailable);
  TheMenu().GSignIn();
  EXPECT_EQ(Toasts(), (nlohmann::json::array({{{"kind", "in-game"}, {"message", "Internet Not Available"}}})));
}

}  // namespace
}  // namespace kelvora
