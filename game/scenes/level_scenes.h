// The level scenes: "KelvoraGame", the stunt-ramp level, and "Avatar1", a city block to roam on
// foot. Each builder makes the whole scene into the scene being built, so either can be built
// on its own (tests, benchmarks).
#pragma once

namespace kelvora {

/// The stunt-ramp level: a parking lot of the 35 vehicles, and the stunt course to the north.
void BuildStuntLevel();
/// The avatar scene: four city blocks with a park, the same vehicles parked along the kerbs,
/// and a second stunt course east of the city.
void BuildAvatarLevel();

}  // namespace kelvora
