// DailyBonusManager: each time the menu opens it checks whether a daily bonus is due — at least
// a whole day since the bonus page last opened, or never opened — and then opens the page on
// the next bonus day (1 … 7, every later opening is day 7). The claim itself is the menu's
// ClaimButtonClick. Times are the device's local wall clock; "CurrentTime" is stored as
// "YYYY-MM-DD HH:MM:SS", and a stored text that does not read back counts as never opened.
#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/graphics.h"

namespace kelvora {

class DailyBonusManager : public kel::Behaviour {
 public:
  static inline kel::Ref<DailyBonusManager> obj;

  kel::DateTime presentTime, lastTime;
  /// presentTime − lastTime, in seconds.
  double difference = 0;
  /// The bonus day shown on the page, 1 … 7.
  int day = 0;
  /// True while the bonus page is open.
  bool dailyBonusON = false;

  // --- Scene references ---
  kel::Ref<kel::GameObject> dailyBonusPopup;
  std::array<kel::Ref<kel::GameObject>, 7> claimButtons;
  std::array<kel::Ref<kel::Text>, 7> textDays, textDaysNum;
  kel::Color textColor = kel::Color::White();
  kel::Ref<kel::GameObject> LanguageChangeBtn;

  /// The due check.
  void Awake() override;
  /// Opens the page on the next day and stores the day and the time.
  void OpenDailyBonus();
  /// Lays the page out for `day`: its claim button and highlighted captions.
  void ClaimButtonHandler();
};

}  // namespace kelvora
