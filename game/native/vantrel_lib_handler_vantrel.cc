// The native bridge: plug-in calls by their literal names, and the reactions to its callbacks.
#include "game/native/vantrel_lib_handler_vantrel.h"

#include <algorithm>
#include <cctype>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "game/localization/language_handler.h"
#include "game/native/local_notification_handler_vantrel.h"
#include "game/record/game_data_handler.h"
#include "game/services/plugin_manager.h"
#include "game/services/run_report.h"
#include "game/services/server_data_handler.h"

namespace kelvora {

namespace {
// Carries the game's requests to the Android plug-in and turns its answers back into game actions.
// Start creates the plug-in object and gives it the name below as the callback target; outgoing
// instance calls then pass through Send, and replies arrive at the handlers registered in Awake.
// An alert's answer is plain text without its kind, so nativeDialogType remembers which dialog is
// open. An update offer also tracks the trip to the store through updateStoreVisit, across pause
// and focus events, before start-up goes on.
constexpr const char* kCallbackObject = "PluginManager";

const char* DialogKindName(NativeDialogType kind) {
  switch (kind) {
    case NativeDialogType::EXITPAGE: return "EXITPAGE";
    case NativeDialogType::SHAREPOPUP: return "SHAREPOPUP";
    case NativeDialogType::RATEPOPUP: return "RATEPOPUP";
    case NativeDialogType::UPDATEPOPUP: return "UPDATEPOPUP";
    case NativeDialogType::WATCHVIDEO: return "WATCHVIDEO";
    // NONE, like a value outside the enum, ends at the return below the switch.
    case NativeDialogType::NONE: break;
  }
  return "NONE";
}
}  // namespace

std::string VantrelLibHandler_Vantrel::StoreWebPage() {
  return "https://play.google.com/store/apps/details?id=" + kel::Application::Identifier();
}

// Counts as offline when there is no hub to ask.
bool VantrelLibHandler_Vantrel::Online() {
  PluginManager* hub = PluginManager::Instance.Get();
  return hub && hub->isInternetAvailable;
}

void VantrelLibHandler_Vantrel::Awake() {
  Instance = this;
  NativeBridgeLink::Instance = this;
  // The handlers are registered in Awake, before Start gives the plug-in its callback target, so
  // an early callback already finds them.
  RegisterMessage("AlertCallback", &VantrelLibHandler_Vantrel::AlertCallback);
  RegisterMessage("WebViewCallback", &VantrelLibHandler_Vantrel::WebViewCallback);
  RegisterMessage("OnShareAppNotFound", &VantrelLibHandler_Vantrel::OnShareAppNotFound);
}

void VantrelLibHandler_Vantrel::OnDestroy() {
  // Clears a reference only if it still points here; a bridge created later keeps its
  // registration.
  if (Instance.Get() == this) Instance.Reset();
  if (NativeBridgeLink::Instance.Get() == this) NativeBridgeLink::Instance.Reset();
}

void VantrelLibHandler_Vantrel::Start() {
  // This has to come first: the sends below and the cancelling of reminders do nothing without the
  // plug-in object.
  nativeFunctionalities = kel::sdk::JavaBridge::New(kPluginClass);
  Send("Initilize", {std::string(kCallbackObject)});
  // Reminders name this same "channel_id" when they are scheduled, so the two strings must stay
  // equal.
  Send("createNotificationChannel", {std::string("channel name"), std::string("channel_description"),
                                     std::string("channel_id")});
  if (LocalNotificationHandler_Vantrel* reminders = LocalNotificationHandler_Vantrel::Instance.Get())
    reminders->CancelAllNotifications();
}

// Without the plug-in the call is logged and an empty result returned, so callers must check that
// a result holds the type they expect.
kel::sdk::JavaResult VantrelLibHandler_Vantrel::Send(std::string_view method, const kel::sdk::JavaArgs& args) {
  if (!nativeFunctionalities) {
    kel::Log::Error("NATIVE: no plug-in instance; \"" + std::string(method) + "\" not sent");
    return {};
  }
  return nativeFunctionalities->Call(method, args);
}

void VantrelLibHandler_Vantrel::Update() {
  // Escape stands for the phone's back button, and so does the gamepad's B.
  if (kel::Input::GetKeyDown(kel::Key::Escape) || kel::Input::GetGamepadButtonDown(kel::GamepadButton::East)) OnBackButton();
}

void VantrelLibHandler_Vantrel::OnApplicationPause(bool paused) {
  // The visit moves Opened, Away, Back in that order. A pause with no store visit under way
  // changes nothing, and only a resume after Away counts as a return.
  if (paused && updateStoreVisit == StoreVisit::Opened) updateStoreVisit = StoreVisit::Away;
  if (!paused && updateStoreVisit == StoreVisit::Away) updateStoreVisit = StoreVisit::Back;
}

void VantrelLibHandler_Vantrel::OnApplicationFocus(bool focused) {
  // Only the return from the store that "Update" opened continues start-up: a focus change
  // while the offer is still on screen (another window, a notification) leaves the choice to
  // the player, and the game never goes on under an open alert.
  if (!focused || nativeDialogType != NativeDialogType::UPDATEPOPUP || updateStoreVisit != StoreVisit::Back) return;
  // Reset at once, so that a later focus event does not continue start-up a second time.
  updateStoreVisit = StoreVisit::None;
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->OnUpdateVersionCancel();
  nativeDialogType = NativeDialogType::NONE;
}

void VantrelLibHandler_Vantrel::OnApplicationQuit() {
  if (GameDataHandler* records = GameDataHandler::Instance.Get()) records->CheckInItSave();
}

void VantrelLibHandler_Vantrel::ShowAlertDialog(const std::string& message, const std::string& positive,
                                                const std::string& negative, NativeDialogType kind) {
  // Stored before anything is sent, because AlertCallback chooses its action by this value, and
  // the branch without a plug-in calls it right away.
  nativeDialogType = kind;
  // The entry starts with a null answer; AlertCallback fills it in on the last entry, so it must
  // be appended before any answer can come.
  RunReport::Append("alerts", {{"message", message}, {"positive", positive}, {"negative", negative},
                               {"kind", DialogKindName(kind)}, {"answer", nullptr}});
  if (!nativeFunctionalities) {
    // Without the plug-in nobody can ever answer: take the negative button at once, so that an
    // update offer, for one, cannot hold the game at start-up.
    kel::Log::Error("NATIVE: no plug-in instance; the alert \"" + message + "\" is answered \"" + negative + "\"");
    AlertCallback("no");
    return;
  }
  // The alert's words are keys of the text table, shown in the chosen language.
  Send("showAlertDialog", {kel::Application::ProductName(), Translated(message), Translated(positive),
                           Translated(negative), false});
}

void VantrelLibHandler_Vantrel::AlertCallback(const std::string& answer) {
  RunReport::SetInLast("alerts", "answer", answer);
  // Any text other than "yes" counts as a refusal, except that the update offer goes on only at an
  // exact "no".
  const bool yes = answer == "yes";
  switch (nativeDialogType) {
    case NativeDialogType::EXITPAGE:
      if (yes) kel::Application::Quit();
      break;
    case NativeDialogType::SHAREPOPUP:
      if (yes && PluginManager::Instance) NativeSharing(NativeShare::COMMON);
      break;
    case NativeDialogType::RATEPOPUP:
      if (yes && PluginManager::Instance) {
        kel::Application::OpenURL("market://details?id=" + kel::Application::Identifier());
        GameDataHandler* records = GameDataHandler::Instance.Get();
        // Opening the store page is what counts as rating; whether the player really rates is not
        // known here.
        if (records && records->GameData) records->GameData->isRated = true;
      }
      break;
    case NativeDialogType::UPDATEPOPUP:
      if (yes) {
        // Set before the store opens, so that the pause this causes finds Opened and moves on to
        // Away. The dialog kind stays UPDATEPOPUP because the focus handler checks it on the
        // return.
        updateStoreVisit = StoreVisit::Opened;
        kel::Application::OpenURL("market://details?id=" + kel::Application::Identifier());
      } else if (answer == "no") {
        // Cleared before the hub is told, so an alert raised in response would keep its own kind.
        nativeDialogType = NativeDialogType::NONE;
        if (PluginManager* hub = PluginManager::Instance.Get()) hub->OnUpdateVersionCancel();
      }
      break;
    default: break;
  }
}

// Open pages come first: the top entry's action uses up the press. With nothing on the stack, the
// configuration chooses the exit: 2 opens the exit page, 1 toggles the web view, 0 asks with the
// native alert, and other values ignore the press. Offline or without a loaded document, the
// native alert is used whatever is configured.
void VantrelLibHandler_Vantrel::OnBackButton() {
  StackManager* stack = StackManager::Registered.Get();
  if (stack && stack->RunTop()) return;
  ServerDataHandler* data = ServerDataHandler::Instance.Get();
  if (Online() && data && data->BaseData) {
    switch (data->BaseData->exitPageAdType) {
      case 2:
        if (PluginManager* hub = PluginManager::Instance.Get()) hub->ExitPage();
        return;
      case 1:
        if (isWebViewShown) HideWebView();
        else ShowWebView();
        return;
      case 0: break;
      default: return;
    }
  }
  ShowAlertDialog("Do you want to exit?", "Yes", "No", NativeDialogType::EXITPAGE);
}

void VantrelLibHandler_Vantrel::LoadWebView() {
  ServerDataHandler* data = ServerDataHandler::Instance.Get();
  PluginManager* hub = PluginManager::Instance.Get();
  if (!data || !data->CommonData) return;
  const auto& page = data->CommonData->ExitPage;
  // The same plug-in method takes two forms: with a link and a callback target here, with no
  // arguments in ShowWebView. Without a hub the landscape link is used.
  Send("showWebView", {hub && hub->isPotraitGame ? page.Portrait_Link : page.Landscape_Link,
                       std::string(kCallbackObject)});
}

void VantrelLibHandler_Vantrel::ShowWebView() {
  const std::string& scene = kel::SceneManager::GetActiveScene().name;
  if (scene == "SampleScene" || scene == "BaseScene" || !Online()) return;
  // Changes together with the view, since OnBackButton decides by this flag whether to show or
  // hide. A return above leaves it as it was.
  isWebViewShown = true;
  Send("showWebView");
}

void VantrelLibHandler_Vantrel::HideWebView() {
  if (!Online()) return;
  isWebViewShown = false;
  Send("hideWebView");
}

// The three known words are handled first; any other text is taken as a package name, so
// "com.example.game" opens that game's store page.
void VantrelLibHandler_Vantrel::WebViewCallback(const std::string& action) {
  if (action == "close") {
    if (GameDataHandler* records = GameDataHandler::Instance.Get()) records->CheckInItSave();
    kel::Application::Quit();
  } else if (action == "no") {
    HideWebView();
  } else if (action == "rateit") {
    kel::Application::OpenURL("market://details?id=" + kel::Application::Identifier());
  } else {
    kel::Application::OpenURL("market://details?id=" + action);
  }
}

void VantrelLibHandler_Vantrel::NativeSharing(NativeShare target) {
  if (!PluginManager::Instance || !Online()) {
    ShowToast("Internet Not Available");
    return;
  }
  // Settled before the configuration is read: this share needs only the game's own store page.
  if (target == NativeShare::COMMON) {
    Send("nativeIntentShare", {StoreWebPage()});
    return;
  }
  ServerDataHandler* data = ServerDataHandler::Instance.Get();
  // With no document loaded the links become empty strings, and the share is still sent with its
  // package name.
  const Share* links = data && data->BaseData ? &data->BaseData->Share : nullptr;
  std::string package, link;
  switch (target) {
    case NativeShare::FACEBOOK: package = "com.facebook.katana"; link = links ? links->FacebookShare : ""; break;
    case NativeShare::TWITTER: package = "com.twitter.android"; link = links ? links->TwitterShare : ""; break;
    case NativeShare::WHATSAPP: package = "com.whatsapp"; link = links ? links->WhatsAppShare : ""; break;
    case NativeShare::INSTAGRAM: package = "com.instagram.android"; link = links ? links->FacebookShare : ""; break;
    default: return;
  }
  Send("nativeShare", {package, link});
}

void VantrelLibHandler_Vantrel::OnShareAppNotFound(const std::string& package) {
  // These names must match the packages set in NativeSharing; an unknown one shows no toast.
  if (package == "com.facebook.katana") ShowToast("Facebook App Not Installed");
  else if (package == "com.whatsapp") ShowToast("WhatsApp  Not Installed");
  else if (package == "com.twitter.android") ShowToast("Twitter App Not Installed");
  else if (package == "com.instagram.android") ShowToast("Instagram App Not Installed");
}

// Translates the message itself, so callers pass the text key; the hub hands over its untranslated
// message for this reason.
void VantrelLibHandler_Vantrel::ShowToast(const std::string& message) { Send("showMessage", {Translated(message)}); }
void VantrelLibHandler_Vantrel::ShowLoading() { Send("showLoading", {std::string("Loading"), std::string("Wait")}); }
void VantrelLibHandler_Vantrel::DismissLoading() { Send("dismissLoading"); }

bool VantrelLibHandler_Vantrel::IsGameAlreadyInstalled(const std::string& package) {
  const kel::sdk::JavaResult answer = Send("isAppInstalled", {package});
  const bool* installed = std::get_if<bool>(&answer);
  // A missing plug-in or an answer of another type reads as not installed.
  return installed && *installed;
}

void VantrelLibHandler_Vantrel::SetLocalNotification(int id, std::int64_t delayMs, const std::string& message) {
  // The id goes as a 32-bit value and the delay as a 64-bit one, so a delay of many days in
  // milliseconds is not cut short.
  Send("SetNotification", {std::int32_t{id}, delayMs, kel::Application::ProductName(), message,
                           std::string("ic_onesignal_large_icon_default"), std::string("ic_stat_onesignal_default"),
                           kel::Application::Identifier(), std::string("channel_id")});
}

void VantrelLibHandler_Vantrel::CancelNotification(int id) { Send("CancelNotification", {std::int32_t{id}}); }

void VantrelLibHandler_Vantrel::HideIcon(int hideDelay, int unHideDelay) {
  Send("hideIcon", {std::int32_t{hideDelay}, std::int32_t{unHideDelay}});
}

void VantrelLibHandler_Vantrel::UnHideIcon() { Send("unHideIcon"); }

std::string VantrelLibHandler_Vantrel::GetArchitecture() {
  const kel::sdk::JavaResult answer = kel::sdk::JavaBridge::CallStatic("java.lang.System", "getProperty", {std::string("os.arch")});
  const std::string* arch = std::get_if<std::string>(&answer);
  // Takes at most three characters: "aarch64" becomes "AAR" and "armv7l" becomes "ARM". If the
  // property is not a string, the result is empty.
  std::string out = arch ? arch->substr(0, 3) : std::string();
  // The character goes through unsigned char because toupper is undefined for negative values.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

}  // namespace kelvora
