// The local social SDK: app events to a journal.
#include "sdk/social/facebook_sdk.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/log.h"

namespace kel::sdk {

// Answers the game's social calls from local state: app events go to a journal, and the account
// settings decide a login. Reset has to come before Configure where a data folder is used, since
// the default answer files are derived from that folder. Init opens the way for LogAppEvent, and a
// successful LogIn does so for the friends and app-request answers, which are read from disk at
// each call. Configure and LogOut close those answers again.
FacebookSdk& FacebookSdk::Get() { return ContextState<FacebookSdk>(); }

namespace {

// The whole of `path` as text; empty when it is missing, unreadable or larger than `limit`.
std::string ReadAnswer(const std::filesystem::path& path, std::uintmax_t limit) {
  if (path.empty()) return {};
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return {};
  // Checked before reading, so an oversized file is not loaded; a file of exactly `limit` bytes
  // still passes.
  if (size > limit) {
    Log::Error("SOCIAL: an answer file is larger than " + std::to_string(limit) + " bytes; answering nothing");
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

void FacebookSdk::Reset(const std::filesystem::path& folder) {
  *this = FacebookSdk();
  // Needed before Configure, which builds the default answer paths from it.
  folder_ = folder;
  Configure({});
  journal_ = std::make_unique<EventJournal>(
      "facebook", folder.empty() ? std::filesystem::path() : folder / "social" / "facebook.jsonl");
}

void FacebookSdk::Init(std::string locale, const std::function<void()>& onInitComplete) {
  locale_ = std::move(locale);
  // Set before the callback runs, so events logged from inside it are accepted.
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
  // The map hands over its keys in ascending order, so the parameters follow the value to sum
  // sorted by name.
  for (const auto& [key, value] : parameters) params.push_back({key, "object", value});
  journal_->Record(name, params);
}

void FacebookSdk::Configure(SocialAccountSettings settings) {
  account_ = std::move(settings);
  if (!folder_.empty()) {
    if (account_.friendsFile.empty()) account_.friendsFile = folder_ / "social" / "friends.json";
    if (account_.appRequestsFile.empty()) account_.appRequestsFile = folder_ / "social" / "apprequests.json";
  }
  // The login belonged to the replaced account, so the new one has to log in afresh.
  loggedIn_ = false;
}

SocialLogin FacebookSdk::LogIn() {
  ++loginRequests;
  // A refused login also ends an earlier one, because the flag takes the setting's value.
  loggedIn_ = account_.loginSucceeds;
  if (!loggedIn_) return {};
  return {.success = true, .userName = account_.userName, .picture = DrawProfilePicture(account_.userName, kPictureSide)};
}

std::string FacebookSdk::FriendsAnswer() const { return loggedIn_ ? ReadAnswer(account_.friendsFile, kMaxAnswerBytes) : ""; }

std::string FacebookSdk::AppRequestsAnswer() const {
  return loggedIn_ ? ReadAnswer(account_.appRequestsFile, kMaxAnswerBytes) : "";
}

std::vector<std::uint8_t> FacebookSdk::DrawProfilePicture(std::string_view name, int side) {
  // The name picks the hue, so each friend keeps their colour from run to run.
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  const float hue = static_cast<float>(hash % 360) / 60.f;
  // The second-strongest channel, rising and falling between 0 and 1. A hash remainder of 90 gives
  // hue 1.5 and x 0.5, so case 1 yields r 0.5, g 1, b 0.
  const float x = 1.f - std::fabs(std::fmod(hue, 2.f) - 1.f);
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
  }
  // Zero-filled, so the corners skipped below stay fully transparent.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4, 0);
  const float s = static_cast<float>(side);
  for (int row = 0; row < side; ++row) {
    for (int col = 0; col < side; ++col) {
      // u, v from the picture's centre, v up (rows are bottom-up).
      const float u = (static_cast<float>(col) + 0.5f) / s - 0.5f, v = (static_cast<float>(row) + 0.5f) / s - 0.5f;
      const float edge = 0.5f - std::sqrt(u * u + v * v);
      if (edge <= 0) continue;
      // Background: the name's colour, darker towards the bottom.
      const float shade = 0.45f + 0.35f * (v + 0.5f);
      float pr = 0.25f + 0.6f * r * shade, pg = 0.25f + 0.6f * g * shade, pb = 0.3f + 0.6f * b * shade;
      const float headDistance = std::sqrt(u * u + (v - 0.08f) * (v - 0.08f));
      // Below 1 inside an ellipse centred at v = -0.42, reaching 0.3 to each side and about 0.28
      // up. Its top at about -0.14 leaves a thin gap under the head, which ends at -0.09.
      const float shoulders = (u * u) / 0.09f + ((v + 0.42f) * (v + 0.42f)) / 0.08f;
      if (headDistance < 0.17f || (shoulders < 1.f && v < -0.1f)) pr = 0.96f, pg = 0.94f, pb = 0.9f;
      // `edge * s` is the distance to the rim in pixels: one pixel inside gives 0.5 and an alpha
      // of 127, two or more give 255.
      const float rim = std::clamp(edge * s * 0.5f, 0.f, 1.f);  // a soft edge of two pixels
      auto* px = &rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(side) + static_cast<std::size_t>(col)) * 4];
      px[0] = static_cast<std::uint8_t>(std::clamp(pr, 0.f, 1.f) * 255.f);
      px[1] = static_cast<std::uint8_t>(std::clamp(pg, 0.f, 1.f) * 255.f);
      px[2] = static_cast<std::uint8_t>(std::clamp(pb, 0.f, 1.f) * 255.f);
      px[3] = static_cast<std::uint8_t>(rim * 255.f);
    }
  }
  return rgba;
}

}  // namespace kel::sdk
