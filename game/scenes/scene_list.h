// The game's build list: every scene by name, in build-index order.
#pragma once

namespace kel {
class GameObject;
}

namespace kelvora {

inline constexpr const char* kSampleScene = "SampleScene";
inline constexpr const char* kBaseScene = "BaseScene";
inline constexpr const char* kMenuScene = "Menu";
inline constexpr const char* kStuntScene = "KelvoraGame";
inline constexpr const char* kTaskModeScene = "KelvoraGame_TaskMode";
inline constexpr const char* kAvatarScene = "Avatar1";
inline constexpr const char* kLoginScene = "Login";
inline constexpr const char* kFriendsScene = "Friends";

/// Registers every scene with the running engine: index 0 "SampleScene", 1 "BaseScene", then
/// the menu, the three level scenes, the login scene, the friends scene and the recording
/// scene "ForVideo".
void RegisterScenes();

/// The in-game toast: a dark strip with one line of text, waiting below the bottom edge of the
/// screen; its own canvas keeps it above every page, and taps go through it.
kel::GameObject* BuildToastPanel();

/// For a scene started on its own (`--scene`), without the start-up scene before it: the text
/// table and the player's language, which start-up would have loaded, so its texts show words.
void LoadTextsWithoutStartup();

}  // namespace kelvora
