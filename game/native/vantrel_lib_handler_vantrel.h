// VantrelLibHandler_Vantrel: the only place that talks to the publisher's native plug-in. It
// opens native alerts and judges their answers by the kind of the latest alert, owns the device
// back button (the back stack first, then the exit choice of the configuration), the exit web
// view, sharing, native toasts, the spinner and the reminders the plug-in schedules.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "game/native/stack_manager.h"
#include "game/services/service_links.h"
#include "sdk/nativeplugin/java_bridge.h"

namespace kelvora {

enum class NativeShare { FACEBOOK = 0, TWITTER = 1, WHATSAPP = 2, INSTAGRAM = 3, COMMON = 4 };

class VantrelLibHandler_Vantrel : public NativeBridgeLink {
 public:
  static inline kel::Ref<VantrelLibHandler_Vantrel> Instance;
  static constexpr const char* BACKBUTONCODE = StackManager::BACKBUTONCODE;
  static constexpr const char* kPluginClass = "com.vantrel.nativefunctionalities.MainActivity";

  std::unique_ptr<kel::sdk::JavaObject> nativeFunctionalities;
  NativeDialogType nativeDialogType = NativeDialogType::NONE;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // Alerts.
  void ShowAlertDialog(const std::string& message, const std::string& positive, const std::string& negative,
                       NativeDialogType kind) override;
  void AlertCallback(const std::string& answer);

  // Back button and the exit web view.
  /// The back stack's top entry; else, online with a loaded BaseData, `exitPageAdType` decides
  /// (2 the hub's ExitPage, 1 the web view toggled, 0 the exit alert, others nothing); else
  /// the exit alert.
  void OnBackButton();
  void LoadWebView() override;
  void ShowWebView();
  void HideWebView();
  void WebViewCallback(const std::string& action);
  bool IsWebViewShown() const { return isWebViewShown; }

  // Sharing and the device.
  void NativeSharing(NativeShare target);
  void OnShareAppNotFound(const std::string& package);
  void ShowToast(const std::string& message);
  void ShowLoading();
  void DismissLoading();
  bool IsGameAlreadyInstalled(const std::string& package);
  void SetLocalNotification(int id, std::int64_t delayMs, const std::string& message);
  void CancelNotification(int id);
  void HideIcon(int hideDelay, int unHideDelay);
  void UnHideIcon();
  /// First three characters of the runtime's "os.arch", in upper case.
  static std::string GetArchitecture();

  /// This application's public store web page.
  static std::string StoreWebPage();

 private:
  kel::sdk::JavaResult Send(std::string_view method, const kel::sdk::JavaArgs& args = {});
  static bool Online();
  bool isWebViewShown = false;
  // The update offer's visit to the store: opened by "Update", away once the game is paused,
  // back once it resumes; the foreground after that (and only that) continues start-up.
  enum class StoreVisit { None, Opened, Away, Back };
  StoreVisit updateStoreVisit = StoreVisit::None;
};

}  // namespace kelvora
