// The menu's own words, one block per page, so that a language table can reword them later.
// Texts the player reads; nothing here is a key.
#pragma once

namespace kelvora::menu_texts {

// Main page
inline constexpr const char* kTitle = "KELVORA";
inline constexpr const char* kSubtitle = "STUNT  \xC2\xB7  MISSIONS  \xC2\xB7  CITY";
inline constexpr const char* kPlay = "PLAY";
inline constexpr const char* kSettings = "SETTINGS";
inline constexpr const char* kHelp = "HELP";
inline constexpr const char* kMoreGames = "MORE GAMES";
inline constexpr const char* kShare = "SHARE";
inline constexpr const char* kLanguage = "LANGUAGE";
inline constexpr const char* kLeaderboard = "SCORES";
inline constexpr const char* kAchievements = "AWARDS";
inline constexpr const char* kSignIn = "SIGN IN";

// Settings page
inline constexpr const char* kSettingsTitle = "SETTINGS";
inline constexpr const char* kSoundOn = "SOUND ON";
inline constexpr const char* kSoundOff = "SOUND OFF";
inline constexpr const char* kBack = "BACK";

// Help page
inline constexpr const char* kHelpTitle = "HOW TO PLAY";
inline constexpr const char* kHelpBody =
    "Walk up to a parked vehicle and face it to open its lock panel.\n"
    "Free vehicles start at once. Others unlock with cash, rewarded\n"
    "videos, ramp jumps, or a share or follow of the game's pages.\n"
    "\n"
    "W A S D or arrows: walk, throttle, brake and steer\n"
    "Shift: run    Space: jump or handbrake    F: get in or out\n"
    "Escape: back    Enter: press the highlighted button\n"
    "Gamepad: left stick to drive, A to press, B to go back\n"
    "\n"
    "Stunt ramps: jump, land and come to rest to finish the level.\n"
    "Task mode: catch the thief before the count-down runs out.";
inline constexpr const char* kHelpClose = "GOT IT";

// Mode selection pop-up
inline constexpr const char* kModesTitle = "SELECT MODE";
inline constexpr const char* kModeStunt = "STUNT RAMPS";
inline constexpr const char* kModeStuntCaption = "Jump the mega ramps";
inline constexpr const char* kModeTask = "TASK MODE";
inline constexpr const char* kModeTaskCaption = "Chase the thief";
inline constexpr const char* kModeAvatar = "FREE ROAM";
inline constexpr const char* kModeAvatarCaption = "Explore on foot";

// Theme selection and loading
inline constexpr const char* kThemesTitle = "SELECT THEME";
inline constexpr const char* kThemeCity = "CITY";
inline constexpr const char* kThemeAvatar = "AVATAR";
inline constexpr const char* kLoading = "LOADING...";

// Daily bonus page
inline constexpr const char* kBonusTitle = "DAILY BONUS";
inline constexpr const char* kBonusSubtitle = "Come back every day for bigger rewards!";
inline constexpr const char* kBonusDay = "DAY";
inline constexpr const char* kClaim = "CLAIM";

// Toasts
/// Follows the amount and a space in the claim toast: "500 Cash Received".
inline constexpr const char* kCashReceived = "Cash Received";

}  // namespace kelvora::menu_texts
