// Every preference key the game reads or writes, with the value a read gives when it is absent
// where that is not 0 or "". Keys are exact and case-sensitive; the odd spellings are the ones
// players' stores already hold and must stay as they are.
#pragma once

#include <string_view>

namespace kelvora {

/// int: the player's cash balance.
inline constexpr std::string_view kKeyAvailCash = "KelvoraAvailCash";
/// string array of 50 (PrefsArrayCodec): names of unlocked vehicles, "" marks a free slot.
inline constexpr std::string_view kKeyVLocks = "KelvoraVLocks";
/// int array of 50 (PrefsArrayCodec): rewarded videos still to watch, per catalogue slot.
inline constexpr std::string_view kKeyVideoUnlockers = "VideoUnlockers";
/// int: the ramp-jump counter, one for the whole game.
inline constexpr std::string_view kKeyCount = "KelvoraCount";
/// int 0/1: the Facebook share was made; lets "C18" be driven.
inline constexpr std::string_view kKeySharedFB = "SharedFB";
/// int 0/1: the Twitter share was made; lets "C2" be driven.
inline constexpr std::string_view kKeySharedTwitter = "SharedTwitter";
/// int 0/1: the Instagram follow was made; lets "C5" be driven.
inline constexpr std::string_view kKeyFollowInsta = "FollowInsta";
/// int 0/1: the YouTube subscription was made; lets "C12" be driven.
inline constexpr std::string_view kKeySubYoutube = "SubYoutube";
/// int 0/1: sound on (1) or off (0); absent reads as kDefaultAudioSet.
inline constexpr std::string_view kKeyAudioSet = "KelvoraAudioSet";
/// The sound setting when none is stored: on.
inline constexpr int kDefaultAudioSet = 1;
/// int: how many times the daily bonus has opened (absent: never).
inline constexpr std::string_view kKeyCurrentDay = "CurrentDay";
/// string: local date and time of the last daily-bonus opening (absent: never).
inline constexpr std::string_view kKeyCurrentTime = "CurrentTime";
/// int: index of the chosen language in the text table.
inline constexpr std::string_view kKeyLanguageIndex = "LanguageIndex";
/// int: theme number 0 to 3 of the level scenes.
inline constexpr std::string_view kKeyLevelNo = "LevelNo";
/// int: written by the level scene, read by nothing.
inline constexpr std::string_view kKeyTutorial = "Tutorial";
/// int: how many level-complete pages have opened.
inline constexpr std::string_view kKeyStuntCount = "StuntKelvoraCOunt";
/// string: "Increased" once the install report reached the server.
inline constexpr std::string_view kKeyCountIncreasedOnInstall = "CountIncreasedOnInstall";
/// string: ids of the scheduled local notifications.
inline constexpr std::string_view kKeyNotificationIds = "NotificationIds";
/// string: package of the last downloaded menu promotion picture.
inline constexpr std::string_view kKeyPreviousPkg = "previous_pkg";
/// string: date of the last menu promotion picture download.
inline constexpr std::string_view kKeyLastDownloadTime = "last_download_time";
/// string: package of the last downloaded promotion video.
inline constexpr std::string_view kKeyPreviousGifPkg = "previous_gif_pkg";
/// string: date of the last promotion video download.
inline constexpr std::string_view kKeyGifLastDownloadTime = "gif_last_download_time";
/// string: the player's name on the login scene; absent reads as kDefaultPlayerName.
inline constexpr std::string_view kKeyPlayerName = "player_name";
/// The name shown before the player has one.
inline constexpr std::string_view kDefaultPlayerName = "Guest";
/// int: how the player signed in on the login scene (1 Facebook, 2 Twitter).
inline constexpr std::string_view kKeyLoginAuthenticationType = "login_page_authetication_type";

// A vehicle's damage (int, percent 0 to 100) is kept under the vehicle's name itself ("C7"),
// in the same key space as the entries above.

}  // namespace kelvora
