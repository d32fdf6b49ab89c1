// The social network's SDK on the desktop: initialisation from its own settings, app activation
// and app events. Every app event is one JSON line in "<persistent data folder>/social/facebook.jsonl";
// the value to sum is the first parameter, named "_valueToSum".
//
// Login answers with the result the account settings choose, with the account's display name
// and a picture drawn from it. The friends who play and the app requests the player received
// are the texts of two JSON files in the network's answer shapes, by default
// "<persistent data folder>/social/friends.json" and ".../social/apprequests.json".
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/event_journal.h"

namespace kel::sdk {

struct SocialAccountSettings {
  bool loginSucceeds = true;
  std::string userName = "Kelvora Driver";
  /// The account's access token: handed to nobody, never logged.
  std::string accessToken;
  /// The files the friends and app-request answers are read from; empty: none.
  std::filesystem::path friendsFile, appRequestsFile;
};

/// The answer to a login.
struct SocialLogin {
  bool success = false;
  std::string userName;
  /// The profile picture, kPictureSide square, RGBA rows bottom-up; empty on failure.
  std::vector<std::uint8_t> picture;
};

class FacebookSdk {
 public:
  static constexpr int kPictureSide = 128;
  /// Largest answer file read; a larger one answers as an empty text.
  static constexpr std::uintmax_t kMaxAnswerBytes = 1 << 20;

  static FacebookSdk& Get();
  /// A fresh, uninitialised SDK writing under `persistentDataFolder` (empty: memory only).
  void Reset(const std::filesystem::path& persistentDataFolder);

  /// Initialises from the SDK's own settings; `onInitComplete` runs once it is done.
  void Init(std::string locale, const std::function<void()>& onInitComplete);
  bool IsInitialized() const { return initialized_; }
  void ActivateApp() { ++activations; }
  const std::string& Locale() const { return locale_; }

  /// An app event; refused (not written) while the SDK is not initialised.
  void LogAppEvent(std::string_view name, float valueToSum, const std::map<std::string, std::int64_t>& parameters);
  EventJournal& Journal() { return *journal_; }
  int activations = 0;

  /// Replaces the account settings (start-up, tests); signs out. Empty file paths keep the
  /// defaults under the persistent data folder given to Reset.
  void Configure(SocialAccountSettings settings);
  const SocialAccountSettings& Account() const { return account_; }
  /// Logs in and answers at once: success with the name and picture, or failure, by setting.
  SocialLogin LogIn();
  void LogOut() { loggedIn_ = false; }
  bool IsLoggedIn() const { return loggedIn_; }
  int loginRequests = 0;
  /// The friends who play and the received app requests, as the network's JSON answers; the
  /// empty text when signed out, when the file is missing or too large.
  std::string FriendsAnswer() const;
  std::string AppRequestsAnswer() const;

  /// A round profile picture for `name`: its initial's colour band and a head-and-shoulders
  /// figure, `side` pixels square, RGBA rows bottom-up.
  static std::vector<std::uint8_t> DrawProfilePicture(std::string_view name, int side);

 private:
  std::unique_ptr<EventJournal> journal_ = std::make_unique<EventJournal>("facebook", std::filesystem::path());
  std::string locale_;
  bool initialized_ = false;
  std::filesystem::path folder_;
  SocialAccountSettings account_;
  bool loggedIn_ = false;
};

}  // namespace kel::sdk
