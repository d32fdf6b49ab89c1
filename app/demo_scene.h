// The demo scene "demo": ground, a ramp, a car, the sky and light — what a person sees with
// `kelvora --scene demo` before the game's own scenes are drawn. The benchmark builds a larger
// copy of it.
#pragma once

#include <string_view>

namespace kelvora {

inline constexpr std::string_view kDemoScene = "demo";

struct DemoSize {
  int vehicles = 1;
  int staticObjects = 0;  // extra crates, pillars and ramps around the track
  bool orbitCamera = true;
  /// Above 0 the orbit steps this far each frame instead of by time, so runs of any speed
  /// draw the same views (the benchmark).
  float orbitDegreesPerFrame = 0.f;
  bool resultPage = false;  // a full page of widgets over the scene, as after a level
};

/// Builds the demo scene into the scene being built.
void BuildDemoScene(const DemoSize& size);
/// Adds "demo" (the one-car version) to the build list.
void RegisterDemoScene();

}  // namespace kelvora
