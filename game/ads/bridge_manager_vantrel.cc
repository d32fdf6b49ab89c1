// Rewarded-video outcomes and their rewards.
#include "game/ads/bridge_manager_vantrel.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/graphics.h"
#include "game/core/game_manager.h"
#include "game/localization/language_handler.h"
#include "game/menu/purchase_checr.h"
#include "game/native/exit_game_page.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "game/result/level_complete.h"
#include "game/services/plugin_manager.h"

namespace kelvora {
namespace {
constexpr int kFreeCash = 500;
}  // namespace

void BridgeManager_Vantrel::MainThreadOnRewardedFinished() {
  if (kel::Time::TimeScale() == 0.f) kel::Time::SetTimeScale(1.f);
  PluginManager* hub = PluginManager::Instance.Get();
  if (!hub) return;
  hub->RequestRewardedVideoAd();
  const RewardType_Vantrel placement = hub->RewardPlacement;
  kel::Log::Error("On Rewarded Video Finished:::" + std::string(RewardTypeName(placement)));
  switch (placement) {
    case RewardType_Vantrel::DoubleReward:
      if (LevelComplete* page = LevelComplete::obj.Get()) {
        GameManager::AddCash(page->earnedStuntCash);
        page->UpdateCash();
        hub->ShowToast(std::to_string(page->earnedStuntCash) + " " + Translated("Cash Received"));
      } else {
        // The result page asked for this video and stays open while it plays; if it is gone
        // there is no level cash to double.
        kel::Log::Error("ADS: A doubled reward arrived with no result page open; nothing is paid");
      }
      break;
    case RewardType_Vantrel::Coins:
      GameManager::AddCash(kFreeCash);
      // The result page's free-cash button asked for it: its cash texts show the new total.
      if (LevelComplete* page = LevelComplete::obj.Get()) page->UpdateCash();
      hub->ShowToast(std::to_string(kFreeCash) + " " + Translated("Cash Received"));
      break;
    case RewardType_Vantrel::Unlock: GameManager::DecVideoCount(PurchaseChecr::vname); break;
    case RewardType_Vantrel::WatchToRepair:
      if (PurchaseChecr* garage = PurchaseChecr::obj.Get()) garage->OnRepairCarSuccess();
      break;
    case RewardType_Vantrel::Revive:
    case RewardType_Vantrel::WatchToResume:
    case RewardType_Vantrel::CoinsInGame: break;
  }
}

void BridgeManager_Vantrel::OnRewardVideoMiddleClosed() {
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->RequestRewardedVideoAd();
}

void BridgeManager_Vantrel::ShowExitPage() {
  // The scene's own exit page when it has one (the menu does); elsewhere the plug-in's.
  if (ExitGamePage* page = kel::GameObject::FindObjectOfType<ExitGamePage>(true)) {
    page->gameObject().SetActive(true);
    return;
  }
  if (VantrelLibHandler_Vantrel* bridge = VantrelLibHandler_Vantrel::Instance.Get()) bridge->ShowWebView();
}

void BridgeManager_Vantrel::ToastContent(const std::string& msg) {
  PluginManager* hub = PluginManager::Instance.Get();
  kel::GameObject* panel = hub ? hub->toastPopUp.Get() : nullptr;
  if (!panel) return;
  if (auto* text = panel->GetComponentInChildren<kel::Text>(true)) text->text = msg;
}

}  // namespace kelvora
