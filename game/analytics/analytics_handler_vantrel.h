// AnalyticsHandler_Vantrel: turns each reached page or button event into one call per analytics
// service, in the order Firebase, social, engine, GameAnalytics, AppsFlyer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace kelvora {

class AnalyticsHandler_Vantrel : public kel::Behaviour {
 public:
  /// The event name sent is the value's name exactly as written.
  enum class Page {
    Menu_Page = 0, Game_Page = 1, LC_page = 2, LF_page = 3, Pause_To_Home = 4, Revive_Clicked = 5,
    Revive_Success = 6, VantrelAd_Clicked = 7, Level_Completed = 8, Level_Failed = 9, None = 10,
  };
  static std::string_view PageName(Page page);

  static inline kel::Ref<AnalyticsHandler_Vantrel> Instance;
  Page ReachedPage = Page::None;

  void SetReachedPage(Page page);
  void SetReachedPage(Page page, std::int32_t levelNo);
  void SetReachedPage(const std::string& page);
  void SetReachedPage(const std::string& page, std::int32_t levelNo);

  void Awake() override { Instance = this; }
  void OnDestroy() override;
};

/// The hub's reports: each forwards to the fan-out component, or is dropped when there is none.
namespace analytics_hub {
void SetReachedPage(AnalyticsHandler_Vantrel::Page page);
void SetReachedPage(AnalyticsHandler_Vantrel::Page page, std::int32_t levelNo);
void SetReachedPage(const std::string& page);
void SetReachedPage(const std::string& page, std::int32_t levelNo);
}  // namespace analytics_hub

}  // namespace kelvora
