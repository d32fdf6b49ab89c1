// The level-complete page: what it pays, counts and assesses when the level is done.
#include "game/result/level_complete.h"

#include <string>

#include "engine/core/context.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/gameplay/r_vehicle_starter.h"
#include "game/gameplay/stunt_triggers.h"
#include "game/menu/menu.h"
#include "game/menu/purchase_checr.h"
#include "game/services/plugin_manager.h"

namespace kelvora {
namespace {

const kel::RunStatic kPageForTheRun(LevelComplete::obj);
const kel::RunStatic kCarSoundsForTheRun(LevelComplete::playercarsounds);

void SetActive(const kel::Ref<kel::GameObject>& go, bool active) {
  if (kel::GameObject* g = go.Get()) g->SetActive(active);
}

void Write(const kel::Ref<kel::Text>& text, int value) {
  if (kel::Text* t = text.Get()) t->text = std::to_string(value);
}

}  // namespace

void LevelComplete::ShowCompletenFx() {
  SetActive(completefx, true);
  ShowLCPage();
}

void LevelComplete::ShowLCPage() {
  SetActive(LCPage, true);
  if (RVehicleStarter* registry = RVehicleStarter::obj.Get()) SetActive(registry->mobilecontrols, false);
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowLevelCompletedInterstitialAd();
  Write(bonuscash, earnedStuntCash);
  GameManager::AddCash(earnedStuntCash);
  UpdateCash();
  SetActive(bgmusic, false);
  SetActive(playercarsounds, false);
  SetCountInc();
  if (damagetxt && damageneedle) {
    const int r = kel::Random::Range(20, 50);
    const std::string& vehicle = PurchaseChecr::vname;
    // The stored damage grows by its own amount plus r (capped at 100 by the store).
    GameManager::SetVehDamage(vehicle, GameManager::GetVehDamage(vehicle) + r);
    const int d = GameManager::GetVehDamage(vehicle);
    damagetxt->text = std::to_string(d) + " %";
    if (kel::Image* bar = damageBar.Get()) bar->SetFillAmount(static_cast<float>(d) / 100.f);
    GameManager::SetRampJumpCount(GameManager::RampJumpCount() + 1);
  }
}

void LevelComplete::ShowLevelFail() {
  SetActive(LevelFailBg, true);
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowLevelFailedInterstitialAd();
}

void LevelComplete::UpdateCash() {
  const int cash = GameManager::GetAvailableCash();
  Write(totalcash, cash);
  Write(availablecash, cash);
}

int LevelComplete::GetLCCount() {
  kel::PreferenceStore& store = kel::PreferenceStore::Current();
  const int count = store.GetInt(kKeyStuntCount, 0);
  if (!store.HasKey(kKeyStuntCount)) store.SetInt(kKeyStuntCount, 0);
  return count;
}

void LevelComplete::SetCountInc() { kel::PreferenceStore::Current().SetInt(kKeyStuntCount, GetLCCount() + 1); }

void LevelComplete::MoveToGame() {
  GameManager::replay = false;
  ResetVars();
  kel::SceneManager::LoadScene(Menu::loadedlevelname);
}

void LevelComplete::ResetVars() { EnterStartStunts::startedstunts = false; }

}  // namespace kelvora
