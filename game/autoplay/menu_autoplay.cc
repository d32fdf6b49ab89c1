// The "menu" autoplay: claims a due daily bonus, switches the sound off and on again, opens
// and closes the settings, help and mode pages (the last once with the keyboard), goes through
// every language and opens the exit page, and enters each mode's scene from the mode pop-up,
// coming back to the menu in between.
#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "game/autoplay/autoplay.h"
#include "game/autoplay/language_sweep.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/menu/daily_bonus_manager.h"

namespace kelvora {
namespace {

constexpr const char* kCanvas = "MenuCanvas";

std::string On(const std::string& rest) { return std::string(kCanvas) + "/" + rest; }

class MenuAutoplay : public AutoplayMode {
 public:
  std::string Name() const override { return "menu"; }
  std::string Description() const override {
    return "claim the daily bonus, toggle sound twice, open every page, every language, enter each mode's scene";
  }
  kel::Routine Play(AutoplayDriver* d) override;

 private:
  kel::Routine ClaimBonus(AutoplayDriver* d);
  kel::Routine ToggleSound(AutoplayDriver* d);
  kel::Routine VisitPages(AutoplayDriver* d);
  kel::Routine ModesByKeyboard(AutoplayDriver* d);
  kel::Routine EnterMode(AutoplayDriver* d, std::string card, std::string scene);
};

kel::Routine MenuAutoplay::Play(AutoplayDriver* d) {
  co_await ClaimBonus(d);
  co_await ToggleSound(d);
  co_await VisitPages(d);
  co_await SweepLanguages(d);
  co_await ModesByKeyboard(d);
  co_await EnterMode(d, "StuntRamps", "KelvoraGame");
  co_await EnterMode(d, "TaskMode", "KelvoraGame_TaskMode");
  co_await EnterMode(d, "Avatar", "Avatar1");
}

kel::Routine MenuAutoplay::ClaimBonus(AutoplayDriver* d) {
  if (!d->IsShown(On("DailyBonus"))) {
    d->Note("bonus", nullptr);
    d->Step("no daily bonus due");
    co_return;
  }
  // The page shows which day it is: the one claim button on it.
  int day = 0;
  for (int i = 1; i <= 7; ++i)
    if (d->IsShown(On("DailyBonus/Fit/Panel/Day" + std::to_string(i) + "/Claim"))) day = i;
  int before = GameManager::GetAvailableCash();
  co_await d->Press(On("DailyBonus/Fit/Panel/Day" + std::to_string(day) + "/Claim/ClaimButton"));
  int paid = GameManager::GetAvailableCash() - before;
  int stored = kel::PreferenceStore::Current().GetInt(kKeyCurrentDay);
  d->Note("bonus", {{"day", day}, {"openings", stored}, {"amount", paid}});
  if (paid <= 0) d->Fail("the bonus claim paid nothing");
  if (d->IsShown(On("DailyBonus"))) d->Fail("the bonus page stayed open after the claim");
}

kel::Routine MenuAutoplay::ToggleSound(AutoplayDriver* d) {
  co_await d->Press(On("MainPage/Settings"));
  for (int i = 0; i < 2; ++i) {
    co_await d->Press(On("SettingsPage/Fit/Panel/SoundRow/Sound"));
    int stored = kel::PreferenceStore::Current().GetInt(kKeyAudioSet, kDefaultAudioSet);
    d->NoteAppend("sound", {{"stored", stored}, {"listenerVolume", kel::AudioListener::Volume()}});
  }
  co_await d->Press(On("SettingsPage/Fit/Panel/Back"));
}

kel::Routine MenuAutoplay::VisitPages(AutoplayDriver* d) {
  co_await d->Press(On("MainPage/Help"));
  if (!d->IsShown(On("Help/Fit/HelpPage"))) d->Fail("the help page did not open");
  co_await d->Press(On("Help/Fit/HelpPage/Close"));
  co_await d->Press(On("MainPage/StartGame"));
  if (!d->IsShown(On("ModeSelectionBG"))) d->Fail("the mode pop-up did not open");
  co_await d->Press(On("ModeSelectionBG/Fit/Panel/Close"));
  if (d->IsShown(On("ModeSelectionBG"))) d->Fail("the mode pop-up did not close");
}

// Enter on nothing selects the control nearest the centre (Play), Enter presses it; in the
// pop-up, Up reaches its close button, Enter presses that.
kel::Routine MenuAutoplay::ModesByKeyboard(AutoplayDriver* d) {
  co_await d->Wait(0.5f);
  co_await d->PressKey(kel::Key::Return);
  co_await d->PressKey(kel::Key::Return);
  if (!d->IsShown(On("ModeSelectionBG"))) {
    d->Fail("Enter on the focused Play button did not open the mode pop-up");
    co_return;
  }
  co_await d->Wait(0.8f);  // the cards pop in
  co_await d->PressKey(kel::Key::Return);  // selects the card nearest the centre
  co_await d->PressKey(kel::Key::Up);
  co_await d->PressKey(kel::Key::Return);
  if (d->IsShown(On("ModeSelectionBG"))) {
    d->Fail("Up and Enter in the mode pop-up did not close it");
    co_return;
  }
  d->Step("opened and closed the mode pop-up with the keyboard");
}

kel::Routine MenuAutoplay::EnterMode(AutoplayDriver* d, std::string card, std::string scene) {
  if (d->Failed()) co_return;
  co_await d->StartMode(card);
  co_await d->WaitForScene(scene, 30);
  if (kel::SceneManager::GetActiveScene().name == scene) d->NoteAppend("scenesEntered", scene);
  co_await d->Wait(1.f);
  co_await d->ReturnToMenu();
}

}  // namespace

void AddMenuAutoplay(AutoplayRegistry& registry) {
  MenuAutoplay m;
  registry.Add(m.Name(), m.Description(), [] { return std::make_unique<MenuAutoplay>(); });
}

}  // namespace kelvora
