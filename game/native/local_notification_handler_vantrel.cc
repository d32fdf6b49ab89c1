// Daily reminders through the native bridge.
#include "game/native/local_notification_handler_vantrel.h"

#include <charconv>

#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "game/native/vantrel_lib_handler_vantrel.h"

namespace kelvora {
namespace {

// Keeps the pending reminders in step with the pause state: pausing schedules a batch, resuming
// cancels it. The two halves are linked by the id list in the preferences, so a batch can still be
// cancelled after the process has restarted. Both halves do nothing until the bridge has its
// plug-in object and a preference store exists.
VantrelLibHandler_Vantrel* ReadyBridge() {
  VantrelLibHandler_Vantrel* bridge = VantrelLibHandler_Vantrel::Instance.Get();
  return bridge && bridge->nativeFunctionalities && kel::PreferenceStore::HasCurrent() ? bridge : nullptr;
}

}  // namespace

void LocalNotificationHandler_Vantrel::OnDestroy() {
  if (Instance.Get() == this) Instance.Reset();
}

void LocalNotificationHandler_Vantrel::OnApplicationPause(bool paused) {
  if (paused) ScheduleReminders();
  else CancelAllNotifications();
}

void LocalNotificationHandler_Vantrel::ScheduleReminders() {
  VantrelLibHandler_Vantrel* bridge = ReadyBridge();
  if (!bridge) return;
  auto& prefs = kel::PreferenceStore::Current();
  const int count = static_cast<int>(notificationTexts.size());
  for (int i = 1; i <= count; ++i) {
    notificationId = 1000 + i;
    // Appending keeps ids of an earlier batch that was never cancelled; after 1001 and 1002 the
    // list reads "1001#1002#".
    notificationString = prefs.GetString(kKeyNotificationIds) + std::to_string(notificationId) + "#";
    prefs.SetString(kKeyNotificationIds, notificationString);
    // Picks are independent, so a text may repeat. With no texts the loop never runs and no empty
    // range is asked for.
    const std::string& text = notificationTexts[static_cast<std::size_t>(kel::Random::Range(0, count))];
    // The cast widens before multiplying: 25 days are 2,160,000,000 ms, more than a 32-bit int
    // holds.
    bridge->SetLocalNotification(notificationId, static_cast<std::int64_t>(i) * 86'400'000, text);
  }
}

void LocalNotificationHandler_Vantrel::CancelAllNotifications() {
  VantrelLibHandler_Vantrel* bridge = ReadyBridge();
  if (!bridge) return;
  auto& prefs = kel::PreferenceStore::Current();
  notificationString = prefs.GetString(kKeyNotificationIds);
  // This view points into notificationString, so the member must not change while the loop runs.
  std::string_view rest = notificationString;
  while (!rest.empty()) {
    const auto cut = rest.find('#');
    const std::string_view piece = rest.substr(0, cut);
    int id = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
    if (ec == std::errc() && end == piece.data() + piece.size() && id > 0) bridge->CancelNotification(id);
    // Without this exit a last piece lacking "#" would loop forever, since npos + 1 wraps to 0 and
    // removes nothing.
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  prefs.SetString(kKeyNotificationIds, "");
}

}  // namespace kelvora
