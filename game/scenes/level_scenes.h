// The level scenes: "KelvoraGame", the stunt-ramp level, and "Avatar1", a city block to roam on
// foot. Each builder makes the whole scene into the scene being built, so either can be built
// on its own (tests, benchmarks).
#pragma once

#include <memory>

#include "game/gameplay/thief.h"
#include "game/scenes/level_common.h"

namespace kelvora {

/// The stunt-ramp level: a parking lot of the 35 vehicles, and the stunt course to the north.
void BuildStuntLevel();
/// The avatar scene: four city blocks with a park, the same vehicles parked along the kerbs,
/// and a second stunt course east of the city.
void BuildAvatarLevel();
class StuntCourse;
/// The avatar scene's city without its vehicles and player: sky, ground, streets, blocks and
/// the park, and the look of `course` when given (its scene objects are the caller's to
/// build). Returns where the player starts, the kerb bays and the map picture.
LevelDef BuildAvatarCity(const StuntCourse* course = nullptr);
/// The avatar city's streets: the ring road and the two middle streets, crossing at nine points.
std::shared_ptr<StreetMap> AvatarStreets();
/// "KelvoraGame_TaskMode": the avatar city in four themes, each with its set of thief chases.
void BuildTaskLevel();

}  // namespace kelvora
