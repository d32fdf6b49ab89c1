// The local social SDK: app events to a journal.
#include "sdk/social/facebook_sdk.h"

#include <vector>

#include "engine/core/context.h"
#include "engine/core/log.h"

namespace kel::sdk {

FacebookSdk& FacebookSdk::Get() { return ContextState<FacebookSdk>(); }

void FacebookSdk::Reset(const std::filesystem::path& folder) {
  *this = FacebookSdk();
  journal_ = std::make_unique<EventJournal>(
      "facebook", folder.empty() ? std::filesystem::path() : folder / "social" / "facebook.jsonl");
}

void FacebookSdk::Init(std::string locale, const std::function<void()>& onInitComplete) {
  locale_ = std::move(locale);
  initialized_ = true;
  if (onInitComplete) onInitComplete();
}

void FacebookSdk::LogAppEvent(std::string_view name, float valueToSum,
                              const std::map<std::string, std::int64_t>& parameters) {
  if (!initialized_) {
    Log::Warning("SOCIAL: app event before the SDK was initialised; dropped");
    return;
  }
  std::vector<EventParam> params{{"_valueToSum", "float", static_cast<double>(valueToSum)}};
  for (const auto& [key, value] : parameters) params.push_back({key, "object", value});
  journal_->Record(name, params);
}

}  // namespace kel::sdk
