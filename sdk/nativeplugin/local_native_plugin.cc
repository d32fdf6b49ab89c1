// The local native plug-in: its method table, and the device state it acts on.
#include "sdk/nativeplugin/local_native_plugin.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

#include "engine/core/context.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace kel::sdk {
namespace {

using nlohmann::json;

// Turns calls made by method name into changes of a shared NativeDevice, and the player's answers
// into messages to the game. LocalNativePlugin holds no state, so its instances act on the same
// device. Call reads arguments by position through Str and Int, which give null or nullopt for a
// missing or wrongly typed one. Reminders can outlive a run: Schedule and Cancel rewrite their
// file, and Reset reads it back.
const std::string* Str(const JavaArgs& a, std::size_t i) {
  return i < a.size() ? std::get_if<std::string>(&a[i]) : nullptr;
}

// A 32-bit value is widened, so callers need not know which integer type was passed; a bool or
// string gives nullopt.
std::optional<std::int64_t> Int(const JavaArgs& a, std::size_t i) {
  if (i >= a.size()) return std::nullopt;
  if (const auto* v = std::get_if<std::int32_t>(&a[i])) return *v;
  if (const auto* v = std::get_if<std::int64_t>(&a[i])) return *v;
  return std::nullopt;
}

std::filesystem::path ScheduleFile(const std::filesystem::path& folder) { return folder / "notifications.json"; }

}  // namespace

NativeDevice& NativeDevice::Get() { return ContextState<NativeDevice>(); }

// Raises no event itself. The toast screen notices a reset by finding the toast list shorter than
// the number it has already shown.
void NativeDevice::Reset(NativeDeviceSettings settings) {
  toastShown.Clear();
  changed.Clear();
  toasts.clear();
  loadingShown = false;
  alert.reset();
  webViewUrl.clear();
  webViewShown = false;
  iconHidden = false;
  clipboard.clear();
  shares.clear();
  callbackObject.clear();
  channels.clear();
  settings_ = std::move(settings);
  schedule_.clear();
  if (settings_.dataFolder.empty()) return;
  std::ifstream in(ScheduleFile(settings_.dataFolder));
  if (!in) return;
  // With exceptions off, broken text yields a discarded value, which fails the array test below
  // like any other non-array.
  json doc = json::parse(in, nullptr, false);
  if (!doc.is_array()) {
    Log::Error("NATIVE: The reminder schedule is unreadable; starting with none");
    return;
  }
  for (const json& j : doc) {
    if (!j.is_object()) continue;
    NativeNotification n;
    n.id = j.value("id", 0);
    // A due time that does not parse becomes the default DateTime, and the reminder is kept.
    n.due = DateTime::ParseIso(j.value("due", "")).value_or(DateTime{});
    n.title = j.value("title", "");
    n.message = j.value("message", "");
    n.largeIcon = j.value("largeIcon", "");
    n.smallIcon = j.value("smallIcon", "");
    n.package = j.value("package", "");
    n.channel = j.value("channel", "");
    schedule_.push_back(std::move(n));
  }
}

bool NativeDevice::IsInstalled(std::string_view package) const {
  const auto& list = settings_.installedPackages;
  return std::find(list.begin(), list.end(), package) != list.end();
}

std::vector<NativeNotification> NativeDevice::Notifications() const { return schedule_; }

void NativeDevice::SaveSchedule(const std::vector<NativeNotification>& list) const {
  if (settings_.dataFolder.empty()) return;
  json doc = json::array();
  for (const auto& n : list)
    doc.push_back({{"id", n.id}, {"due", n.due.ToIsoString()}, {"title", n.title}, {"message", n.message},
                   {"largeIcon", n.largeIcon}, {"smallIcon", n.smallIcon}, {"package", n.package},
                   {"channel", n.channel}});
  std::error_code ec;
  std::filesystem::create_directories(settings_.dataFolder, ec);
  auto path = ScheduleFile(settings_.dataFolder);
  // Written beside the real file and renamed over it at the end, so a failed write leaves the
  // previous schedule in place.
  auto temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    // The replace handler swaps invalid UTF-8 for U+FFFD; the default one would throw on such a
    // title or message.
    out << doc.dump(2, ' ', false, json::error_handler_t::replace);
    out.close();  // a full disk shows only when the buffer reaches the file
    if (!out) {
      Log::Error("NATIVE: Cannot write the reminder schedule " + path.string());
      return;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) Log::Error("NATIVE: Cannot write the reminder schedule " + path.string() + ": " + ec.message());
}

// Replaces any reminder with the same id: scheduling id 7 twice leaves the second, at the end of
// the list. The erase comes first, as it would otherwise remove the new entry too.
void NativeDevice::Schedule(NativeNotification n) {
  std::erase_if(schedule_, [&](const NativeNotification& o) { return o.id == n.id; });
  schedule_.push_back(std::move(n));
  SaveSchedule(schedule_);
  changed.Invoke();
}

void NativeDevice::Cancel(int id) {
  std::size_t before = schedule_.size();
  std::erase_if(schedule_, [&](const NativeNotification& o) { return o.id == id; });
  // The file is rewritten only when something was removed, but changed is raised either way.
  if (schedule_.size() != before) SaveSchedule(schedule_);
  changed.Invoke();
}

void NativeDevice::ShowToast(std::string message) {
  toasts.push_back(message);
  toastShown.Invoke(message);
  changed.Invoke();
}

void NativeDevice::Callback(const std::string& method, const std::string& arg) {
  // Without a callback object or a running engine the answer is dropped, not kept for later.
  if (callbackObject.empty() || !Engine::HasCurrent()) return;
  Engine::Current().PostMessage(callbackObject, method, arg);
}

void NativeDevice::AnswerAlert(bool positive) {
  if (!alert) return;
  // Cleared before the events, so a second press finds no alert and sends no second answer, and a
  // handler of changed can open a new alert without losing it.
  alert.reset();
  changed.Invoke();
  Callback("AlertCallback", positive ? "yes" : "no");
}

void NativeDevice::AnswerWebView(std::string action) { Callback("WebViewCallback", action); }

JavaResult LocalNativePlugin::Call(std::string_view method, const JavaArgs& args) {
  NativeDevice& d = NativeDevice::Get();
  const std::string* s0 = Str(args, 0);
  if (method == "Initilize") {
    d.callbackObject = s0 ? *s0 : "";
  } else if (method == "createNotificationChannel") {
    if (const std::string* id = Str(args, 2)) d.channels.push_back(*id);
  } else if (method == "isAppInstalled") {
    return s0 && d.IsInstalled(*s0);
  } else if (method == "showMessage") {
    d.ShowToast(s0 ? *s0 : "");
  } else if (method == "showLoading") {
    d.loadingShown = true;
    d.changed.Invoke();
  } else if (method == "dismissLoading") {
    d.loadingShown = false;
    d.changed.Invoke();
  } else if (method == "nativeShare") {
    const std::string* link = Str(args, 1);
    if (!s0) return {};
    if (d.IsInstalled(*s0)) {
      d.shares.push_back({*s0, link ? *link : ""});
      d.changed.Invoke();
    } else {
      d.Callback("OnShareAppNotFound", *s0);
    }
  } else if (method == "nativeIntentShare") {
    // The desktop's share sheet: the text goes to the clipboard.
    d.clipboard = s0 ? *s0 : "";
    d.shares.push_back({"", d.clipboard});
    d.ShowToast("Link copied to the clipboard");
  } else if (method == "showWebView") {
    // Takes two calls: with arguments it stores the page, and a callback object if one is given,
    // without showing anything; with none it shows the stored page.
    if (args.empty()) {
      d.webViewShown = true;
    } else {
      d.webViewUrl = s0 ? *s0 : "";
      if (const std::string* obj = Str(args, 1)) d.callbackObject = *obj;
    }
    d.changed.Invoke();
  } else if (method == "hideWebView") {
    d.webViewShown = false;
    d.changed.Invoke();
  } else if (method == "showAlertDialog") {
    auto text = [&](std::size_t i) { return Str(args, i) ? *Str(args, i) : std::string(); };
    d.alert = NativeAlert{text(0), text(1), text(2), text(3)};
    d.changed.Invoke();
  } else if (method == "hideIcon") {
    d.iconHidden = true;
  } else if (method == "unHideIcon") {
    d.iconHidden = false;
  } else if (method == "SetNotification") {
    NativeNotification n;
    n.id = static_cast<int>(Int(args, 0).value_or(0));
    // The delay comes in milliseconds: 1500 gives a due time 1.5 s from now, since dividing by
    // 1000.0 keeps the fraction. A missing delay makes it due at once.
    n.due = DateTime::Now().AddSeconds(static_cast<double>(Int(args, 1).value_or(0)) / 1000.0);
    auto text = [&](std::size_t i) { return Str(args, i) ? *Str(args, i) : std::string(); };
    n.title = text(2);
    n.message = text(3);
    n.largeIcon = text(4);
    n.smallIcon = text(5);
    n.package = text(6);
    n.channel = text(7);
    d.Schedule(std::move(n));
  } else if (method == "CancelNotification") {
    d.Cancel(static_cast<int>(Int(args, 0).value_or(0)));
  } else {
    Log::Error("NATIVE: The plug-in has no method " + std::string(method));
  }
  return {};
}

void NativeAutoAnswer::Update(const FrameTime& frame) {
  NativeDevice& d = NativeDevice::Get();
  if (!d.alert) {
    openedAt_.reset();
    return;
  }
  double now = frame.realtimeSinceStartup;
  // The wait starts at the first frame that sees the alert: with a delay of 1.0, one seen at 12.0
  // is answered in the first frame at 13.0 or later.
  if (!openedAt_) openedAt_ = now;
  if (now - *openedAt_ < delay_) return;
  Log::Info("NATIVE: Nobody is there to answer \"" + d.alert->message + "\"; answering " + d.alert->negative);
  // Forgotten here, so an alert opened before the next Update gets its own full delay.
  openedAt_.reset();
  d.AnswerAlert(false);
}

void LocalNativePlugin::Register() {
  JavaBridge::RegisterClass(kPluginClass, [] { return std::make_unique<LocalNativePlugin>(); });
}

}  // namespace kel::sdk
