// The publisher's native plug-in on the desktop: the class
// "com.vantrel.nativefunctionalities.MainActivity", taking its methods by their literal names.
// What the plug-in would show on a phone (toasts, the spinner, alerts, the exit web view,
// shares, reminders) is kept on a `NativeDevice`, which the window's screens draw and answer
// and tests drive. Answers go back as messages to the callback object given to "Initilize",
// delivered on the main thread in the next frame.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "sdk/nativeplugin/java_bridge.h"

namespace kel::sdk {

inline constexpr const char* kPluginClass = "com.vantrel.nativefunctionalities.MainActivity";

struct NativeAlert {
  std::string title, message, positive, negative;
};

struct NativeNotification {
  int id = 0;
  DateTime due;
  std::string title, message, largeIcon, smallIcon, package, channel;
};

struct NativeShareRecord {
  std::string package;  // empty for the system share sheet
  std::string text;
};

struct NativeDeviceSettings {
  /// Packages the device reports as installed (share targets, other games).
  std::vector<std::string> installedPackages;
  /// Where the reminder schedule is kept ("notifications.json" inside); empty: memory only.
  std::filesystem::path dataFolder;
};

/// What the native side shows, and the player's answers to it.
class NativeDevice {
 public:
  static NativeDevice& Get();
  /// Back to a fresh device with these settings (start-up, tests).
  void Reset(NativeDeviceSettings settings);

  bool IsInstalled(std::string_view package) const;

  // What is on screen.
  std::vector<std::string> toasts;          // every native toast shown, oldest first
  bool loadingShown = false;
  std::optional<NativeAlert> alert;         // the open alert
  std::string webViewUrl;                   // the prepared exit page
  bool webViewShown = false;
  bool iconHidden = false;
  std::string clipboard;
  std::vector<NativeShareRecord> shares;    // shares handed to installed apps or the share sheet
  std::string callbackObject;               // set by "Initilize"
  std::vector<std::string> channels;        // notification channel ids

  Event<const std::string&> toastShown;
  Event<> changed;                          // anything above changed

  /// The reminders scheduled now (read from the schedule file when there is one).
  std::vector<NativeNotification> Notifications() const;

  // The player's answers.
  void AnswerAlert(bool positive);          // AlertCallback "yes" / "no"
  void AnswerWebView(std::string action);   // WebViewCallback "close", "no", "rateit" or a package

  // Used by the plug-in object.
  void ShowToast(std::string message);
  void Schedule(NativeNotification n);
  void Cancel(int id);
  void Callback(const std::string& method, const std::string& arg);

 private:
  void SaveSchedule(const std::vector<NativeNotification>& list) const;
  NativeDeviceSettings settings_;
  std::vector<NativeNotification> schedule_;
};

/// Headless runs have nobody to press the native alert's buttons: this answers every alert
/// with its negative button once it has been open `delaySeconds` of real time.
class NativeAutoAnswer final : public System {
 public:
  explicit NativeAutoAnswer(double delaySeconds = 1.0) : delay_(delaySeconds) {}
  void Update(const FrameTime& frame) override;

 private:
  double delay_;
  std::optional<double> openedAt_;
};

class LocalNativePlugin final : public JavaObject {
 public:
  JavaResult Call(std::string_view method, const JavaArgs& args) override;
  /// Registers the class under its native name.
  static void Register();
};

}  // namespace kel::sdk
