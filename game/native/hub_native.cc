// The hub's native services: toasts, the spinner, sharing and the exit page, through the native
// bridge.
#include "engine/core/log.h"
#include "game/ads/bridge_manager_vantrel.h"
#include "game/native/toast_popup_script.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "game/services/plugin_manager.h"
#include "game/services/run_report.h"

namespace kelvora {

void PluginManager::ShowToast(const std::string& message) {
  if (toastPopUp) {
    RunReport::Append("toasts", {{"kind", "in-game"}, {"message", message}});
    if (BridgeManager_Vantrel* bridge = BridgeManager_Vantrel::Instance.Get()) bridge->ToastContent(message);
    if (ToastPopupScript* panel = ToastPopupScript::Instance.Get()) panel->ShowToast();
    return;
  }
  if (VantrelLibHandler_Vantrel* bridge = VantrelLibHandler_Vantrel::Instance.Get()) bridge->ShowToast(message);
}

kel::Routine PluginManager::ShowDelayToast(float seconds, std::string message) {
  co_await kel::WaitForSeconds(seconds);
  if (PluginManager* hub = Instance.Get()) hub->ShowToast(message);
}

void PluginManager::ShowLoading() {
  if (VantrelLibHandler_Vantrel* bridge = VantrelLibHandler_Vantrel::Instance.Get()) bridge->ShowLoading();
}

void PluginManager::DismissLoading() {
  if (VantrelLibHandler_Vantrel* bridge = VantrelLibHandler_Vantrel::Instance.Get()) bridge->DismissLoading();
}

void PluginManager::NativeShare(::kelvora::NativeShare target) {
  if (VantrelLibHandler_Vantrel* bridge = VantrelLibHandler_Vantrel::Instance.Get()) bridge->NativeSharing(target);
}

void PluginManager::ExitPage() {
  if (BridgeManager_Vantrel* bridge = BridgeManager_Vantrel::Instance.Get()) bridge->ShowExitPage();
}

void PluginManager::OnSignIn(bool success) {
  if (BridgeManager_Vantrel* bridge = BridgeManager_Vantrel::Instance.Get()) bridge->OnSignInEvent(success);
}

void PluginManager::OnSignOut(bool success) {
  if (BridgeManager_Vantrel* bridge = BridgeManager_Vantrel::Instance.Get()) bridge->OnSignInEvent(success);
}

}  // namespace kelvora
