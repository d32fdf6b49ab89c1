// The dressing a level scene gets on top of its course: the four themes (sky, ambient colour,
// theme objects), random ramp paint and event flags, the police patrol, the music, spinning,
// swinging and scrolling props, drifting clouds, and the camera pieces of the stunt run. Call
// the level's Add…Dressing at the end of its builder, after BuildLevelCore.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "game/gameplay/scene_dressing.h"

namespace kelvora {

/// Where a level's themes put their objects: spots on open ground (clear of roads and of
/// the vehicles' way), and the middle of the sky above the level.
struct ThemeSite {
  std::vector<kel::Vector3> groundSpots;
  kel::Vector3 skyCentre;
  float skyRadius = 150.f;
};

/// Fills the theme's sky, ambient colour and object lists of `themes` with the game's four
/// looks — 0 summer afternoon, 1 desert sunset, 2 snow, 3 night — each theme's objects built
/// inactive under one root at `site`. ThemTasks is left as it is.
void BuildThemes(AmbiColor& themes, const ThemeSite& site);

/// The dressing of "KelvoraGame".
void AddStuntLevelDressing();
/// The dressing of "Avatar1".
void AddAvatarLevelDressing();

/// The recording scene's name, for `--scene`: a car on a road at dusk, its lights and the
/// camera move scripted for a promotional clip.
inline constexpr const char* kRecordingScene = "ForVideo";
void BuildRecordingScene();

}  // namespace kelvora
