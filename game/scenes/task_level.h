// The task-mode scene's tuning that tests and the autoplay read: how many themes and tasks it
// has and how fast its thieves flee.
#pragma once

namespace kelvora {

inline constexpr int kThemeCount = 4;
inline constexpr int kTasksPerTheme = 5;
/// A fleeing runner's sprint, metres per second.
inline constexpr float kRunnerSpeed = 7.5f;
/// Where a getaway car's top speed lies between the slowest and the fastest of the player's
/// vehicles (0 the slowest, 1 the fastest).
inline constexpr float kThiefPace = 0.3f;

/// A getaway car's top speed, km/h: between the top speeds of the slowest and the fastest of
/// the 35 vehicles, at kThiefPace.
float ThiefCarSpeedKmh();

}  // namespace kelvora
