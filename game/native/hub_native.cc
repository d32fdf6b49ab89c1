// The hub's native services: toasts, the spinner, sharing and the exit page, through the native
// bridge.
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "game/ads/bridge_manager_vantrel.h"
#include "game/localization/language_handler.h"
#include "game/native/toast_popup_script.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "game/services/plugin_manager.h"
#include "game/services/run_report.h"
#include "game/services/server_data_handler.h"

namespace kelvora {

void PluginManager::ShowToast(const std::string& message) {
  // Messages are keys of the text table, so the player reads them in the chosen language.
  const std::string text = Translated(message);
  if (toastPopUp) {
    nlohmann::json entry = {{"kind", "in-game"}, {"message", message}};
    if (text != message) entry["text"] = text;  // what the player read, in another language
    RunReport::Append("toasts", std::move(entry));
    if (BridgeManager_Vantrel* bridge = BridgeManager_Vantrel::Instance.Get()) bridge->ToastContent(text);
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

void PluginManager::OnSignIn(bool success) {
  if (BridgeManager_Vantrel* bridge = BridgeManager_Vantrel::Instance.Get()) bridge->OnSignInEvent(success);
}

void PluginManager::OnSignOut(bool success) {
  if (BridgeManager_Vantrel* bridge = BridgeManager_Vantrel::Instance.Get()) bridge->OnSignInEvent(success);
}

}  // namespace kelvora
