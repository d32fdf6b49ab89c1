// The daily bonus: the due check on the device's wall clock, the page on the next day.
#include "game/menu/daily_bonus_manager.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "game/menu/menu.h"

namespace kelvora {
namespace {

constexpr double kSecondsPerDay = 24.0 * 60.0 * 60.0;

void SetActive(const kel::Ref<kel::GameObject>& go, bool active) {
  if (kel::GameObject* g = go.Get()) g->SetActive(active);
}

}  // namespace

void DailyBonusManager::Awake() {
  obj = this;
  presentTime = kel::DateTime::Now();
  kel::PreferenceStore& prefs = kel::PreferenceStore::Current();
  if (!prefs.HasKey(kKeyCurrentTime)) {
    OpenDailyBonus();
    return;
  }
  std::string stored = prefs.GetString(kKeyCurrentTime);
  std::optional<kel::DateTime> last = kel::DateTime::ParseIso(stored);
  if (!last) {
    // Not a time this game wrote (a damaged store, an older form): as if the page never opened.
    kel::Log::Warning("MENU: the last daily-bonus time \"" + stored + "\" cannot be read; the bonus is due");
    OpenDailyBonus();
    return;
  }
  lastTime = *last;
  difference = presentTime.SecondsSince(lastTime);
  // Less than a whole day, or a stored time in the future (the clock was set back): not due.
  if (difference < kSecondsPerDay) {
    if (Menu* menu = Menu::obj.Get()) menu->ShowMenu();
    return;
  }
  OpenDailyBonus();
}

void DailyBonusManager::OpenDailyBonus() {
  SetActive(LanguageChangeBtn, false);
  SetActive(dailyBonusPopup, true);
  dailyBonusON = true;
  kel::PreferenceStore& prefs = kel::PreferenceStore::Current();
  int d = prefs.HasKey(kKeyCurrentDay) ? prefs.GetInt(kKeyCurrentDay) + 1 : 1;
  day = d;
  {
    kel::PreferenceStore::Batch writes(prefs);
    prefs.SetInt(kKeyCurrentDay, d);
    prefs.SetString(kKeyCurrentTime, kel::DateTime::Now().ToIsoString());
  }
  ClaimButtonHandler();
}

void DailyBonusManager::ClaimButtonHandler() {
  if (day > 6) day = 7;
  if (day < 1) return;  // nothing to lay out before the page has opened
  auto index = static_cast<std::size_t>(day - 1);
  for (auto& button : claimButtons) SetActive(button, false);
  SetActive(claimButtons[index], true);
  for (auto* texts : {&textDays, &textDaysNum}) {
    for (auto& t : *texts)
      if (kel::Text* text = t.Get()) text->color = textColor;
    if (kel::Text* text = (*texts)[index].Get()) text->color = kel::Color::White();
  }
}

}  // namespace kelvora
