// The menu's own words, one block per page. Each is also its key in the text table, which
// gives its words in the chosen language (the scene's labels follow it).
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
inline constexpr const char* kExit = "EXIT";

// Settings page
inline constexpr const char* kSettingsTitle = "SETTINGS";
inline constexpr const char* kSoundOn = "SOUND ON";
inline constexpr const char* kSoundOff = "SOUND OFF";
inline constexpr const char* kBack = "BACK";
inline constexpr const char* kOptions = "OPTIONS";

// Help page
inline constexpr const char* kHelpTitle = "HOW TO PLAY";
/// The help text, one sentence a line of the page: its height and the space before it.
struct HelpLine {
  const char* text;
  float height;
  float gapBefore;
};
inline constexpr HelpLine kHelpLines[] = {
    {"Walk up to a parked vehicle and face it to open its lock panel.", 30, 0},
    {"Free vehicles start at once. Others unlock with cash, rewarded videos, ramp jumps, or a share or follow of the game's pages.",
     58, 0},
    // "{Action}" shows the key the action is bound to on the options page.
    {"{Forward} {Left} {Back} {Right} or arrows: walk, throttle, brake and steer", 30, 16},
    {"{Run}: run    {Jump}: jump or handbrake    {EnterExit}: get in or out", 30, 0},
    {"Escape: back    Enter: press the highlighted button", 30, 0},
    {"Gamepad: left stick to drive, A to press, B to go back", 30, 0},
    {"Stunt ramps: jump, land and come to rest to finish the level.", 30, 16},
    {"Task mode: catch the thief before the count-down runs out.", 30, 0},
};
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
