// The hub's rate, share, store and exit services, and the level offers they share with the
// pages that host the pop-ups.
#include <algorithm>

#include "engine/app/application.h"
#include "game/ads/bridge_manager_vantrel.h"
#include "game/ads/slider_menu_ad_handler.h"
#include "game/native/rate_offers.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "game/record/game_data_handler.h"
#include "game/services/plugin_manager.h"
#include "game/services/server_data_handler.h"

namespace kelvora {
namespace {

// Decides from the loaded configuration and the player's record whether a level offers the rate or
// share pop-up, and carries out the hub's store, dialog and exit requests. The pop-up methods that
// take a level ask the matching offer function first and then call the overload without one, which
// shows the dialog unconditionally once the configuration and the bridge exist. The player's
// answer does not come back here: it reaches the native bridge, which tells the dialogs apart by
// the kind passed along.
const BaseData* LoadedBaseData() {
  const ServerDataHandler* data = ServerDataHandler::Instance.Get();
  return data ? data->BaseData.get() : nullptr;
}

bool Listed(const std::vector<int>& levels, int levelNumber) {
  return std::find(levels.begin(), levels.end(), levelNumber) != levels.end();
}

}  // namespace

bool RateOfferedAt(int levelNumber) {
  const BaseData* base = LoadedBaseData();
  const GameDataHandler* records = GameDataHandler::Instance.Get();
  // The null checks come first because the later terms read through those pointers; with no record
  // yet, nothing is offered.
  return base && records && records->GameData && !records->GameData->isRated && base->RatePopUp.isEnabled &&
         Listed(base->RatePopUp.levelNumbers, levelNumber);
}

bool ShareOfferedAt(int levelNumber) {
  const BaseData* base = LoadedBaseData();
  return base && Listed(base->SharePopUp.levelNumbers, levelNumber);
}

void PluginManager::RateUS() { kel::Application::OpenURL("market://details?id=" + kel::Application::Identifier()); }

void PluginManager::MoreGames() {
  const ServerDataHandler* data = ServerDataHandler::Instance.Get();
  if (!data || !data->CommonData) return;
  const std::string& target = data->CommonData->MoreGames;
  // A dot marks a package name: "com.example.game" opens that game's page, while "ExampleStudio"
  // becomes a search for the publisher's games.
  if (target.find('.') != std::string::npos) kel::Application::OpenURL("market://details?id=" + target);
  else kel::Application::OpenURL("market://search?q=pub:" + target);
}

void PluginManager::ShowRatePopUp() {
  VantrelLibHandler_Vantrel* bridge = VantrelLibHandler_Vantrel::Instance.Get();
  // The text is fixed, yet the dialog still waits for the configuration, as the share dialog does.
  if (!LoadedBaseData() || !bridge) return;
  bridge->ShowAlertDialog("Please Rate this game", "Rate US", "Cancel", NativeDialogType::RATEPOPUP);
}

void PluginManager::ShowRatePopUp(int levelNumber) {
  if (RateOfferedAt(levelNumber)) ShowRatePopUp();
}

void PluginManager::ShowSharePopUp() {
  VantrelLibHandler_Vantrel* bridge = VantrelLibHandler_Vantrel::Instance.Get();
  const BaseData* base = LoadedBaseData();
  if (!base || !bridge) return;
  // Here the message itself comes from the configuration, so it must be loaded even when no level
  // is asked about.
  bridge->ShowAlertDialog(base->SharePopUp.message, "Share", "Cancel", NativeDialogType::SHAREPOPUP);
}

void PluginManager::ShowSharePopUp(int levelNumber) {
  if (ShareOfferedAt(levelNumber)) ShowSharePopUp();
}

void PluginManager::ExitPage() {
  // The side promotion is told first, before the bridge brings up the exit page; either one may be
  // absent without stopping the other.
  if (SliderMenuAdHandler* promotion = SliderMenuAdHandler::Instance.Get()) promotion->ShowMoreGamesSideOff();
  if (BridgeManager_Vantrel* bridge = BridgeManager_Vantrel::Instance.Get()) bridge->ShowExitPage();
}

}  // namespace kelvora
