// The analytics fan-out. A service whose component is missing from the scene drops its event,
// so one missing wrapper never stops the others.
#include "game/analytics/analytics_handler_vantrel.h"

#include "game/analytics/service_handlers_vantrel.h"

namespace kelvora {

// Translates a page value into its event name and sends it to five analytics services. The Page
// overloads convert and pass on to the string overloads, which look up each service component and
// skip the absent ones. The free functions in analytics_hub let other code report without holding
// the component. Names are found by position, so the table and the Page enum must keep the same
// order.
std::string_view AnalyticsHandler_Vantrel::PageName(Page page) {
  static constexpr std::string_view names[] = {"Menu_Page",      "Game_Page",         "LC_page",
                                               "LF_page",        "Pause_To_Home",     "Revive_Clicked",
                                               "Revive_Success", "VantrelAd_Clicked", "Level_Completed",
                                               "Level_Failed",   "None"};
  // A value outside the table, such as a cast integer, gives "None" instead of reading past the
  // end.
  const auto i = static_cast<std::size_t>(page);
  return i < std::size(names) ? names[i] : "None";
}

// The slot is cleared only if it still points here, so a component that has since replaced this
// one stays registered.
void AnalyticsHandler_Vantrel::OnDestroy() {
  if (Instance.Get() == this) Instance.Reset();
}

// The explicit std::string selects the string overload below. Page::None is not filtered and goes
// out as an event named "None".
void AnalyticsHandler_Vantrel::SetReachedPage(Page page) { SetReachedPage(std::string(PageName(page))); }

void AnalyticsHandler_Vantrel::SetReachedPage(Page page, std::int32_t levelNo) {
  SetReachedPage(std::string(PageName(page)), levelNo);
}

void AnalyticsHandler_Vantrel::SetReachedPage(const std::string& page) {
  if (auto* s = FirebaseAnalyticsHandler_Vantrel::Instance.Get()) s->LogEvent(page);
  if (auto* s = FacebookHandler_Vantrel::Instance.Get()) s->LogEvent(page);
  if (auto* s = HostAnalyticsHandler_Vantrel::Instance.Get()) s->TrackEvent(page);
  if (auto* s = GameAnalytics_Handler_Vantrel::Instance.Get()) s->TrackCustomEvent(page);
  if (auto* s = AppFlyerHandler::Instance.Get()) s->LogEvent(page);
}

// The level takes a different form per service, which is why it is passed on as a number and
// formatted by each component.
void AnalyticsHandler_Vantrel::SetReachedPage(const std::string& page, std::int32_t levelNo) {
  if (auto* s = FirebaseAnalyticsHandler_Vantrel::Instance.Get()) s->LogEvent(page, levelNo);
  if (auto* s = FacebookHandler_Vantrel::Instance.Get()) s->LogEvent(page, levelNo);
  if (auto* s = HostAnalyticsHandler_Vantrel::Instance.Get()) s->TrackEvent(page, levelNo);
  if (auto* s = GameAnalytics_Handler_Vantrel::Instance.Get()) s->TrackCustomEvent(page, levelNo);
  // AppsFlyer takes its values as text, so level 7 of LC_page is sent as the map {LC_page: "7"}.
  if (auto* s = AppFlyerHandler::Instance.Get()) s->trackEvent(page, {{page, std::to_string(levelNo)}});
}

namespace analytics_hub {
// The component is looked up on every call, so a report follows whichever one is registered at
// that moment.
void SetReachedPage(AnalyticsHandler_Vantrel::Page page) {
  if (auto* h = AnalyticsHandler_Vantrel::Instance.Get()) h->SetReachedPage(page);
}
void SetReachedPage(AnalyticsHandler_Vantrel::Page page, std::int32_t levelNo) {
  if (auto* h = AnalyticsHandler_Vantrel::Instance.Get()) h->SetReachedPage(page, levelNo);
}
// Takes free text, so a button event can be sent without an entry in the Page table.
void SetReachedPage(const std::string& page) {
  if (auto* h = AnalyticsHandler_Vantrel::Instance.Get()) h->SetReachedPage(page);
}
void SetReachedPage(const std::string& page, std::int32_t levelNo) {
  if (auto* h = AnalyticsHandler_Vantrel::Instance.Get()) h->SetReachedPage(page, levelNo);
}
}  // namespace analytics_hub

}  // namespace kelvora
