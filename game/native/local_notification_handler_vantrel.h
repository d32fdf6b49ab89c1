// LocalNotificationHandler_Vantrel: daily reminders that exist only while the game is in the
// background — scheduled on every pause (one a day for as many days as there are texts),
// cancelled on every resume and when the bridge starts. Their ids are kept in "NotificationIds".
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace kelvora {

class LocalNotificationHandler_Vantrel : public kel::Behaviour {
 public:
  static inline kel::Ref<LocalNotificationHandler_Vantrel> Instance;
  std::vector<std::string> notificationTexts;  // scene setting: the reminder texts
  std::string notificationString;
  int notificationId = 0;

  /// Schedules reminder 1000 + i after i days for i = 1 … number of texts, each with a text
  /// picked at random, and appends each id and "#" to "NotificationIds".
  void ScheduleReminders();
  /// Cancels every id of "NotificationIds" (pieces that are not numbers are skipped), then
  /// empties the key.
  void CancelAllNotifications();

  void Awake() override { Instance = this; }
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace kelvora
