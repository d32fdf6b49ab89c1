// The minimap's tracking.
#include "packages/minimap/minimap.h"

#include <cmath>

namespace kel::minimap {

// Converts the target's world position and facing into map values, in LateUpdate and at once in
// SetTarget. Without a target or a positive worldSize, onMap turns false while the last position
// and heading stay.
Ref<Minimap> Minimap::instance_;

Minimap* Minimap::Instance() { return instance_.Get(); }

void Minimap::Awake() { instance_ = this; }

void Minimap::SetTarget(GameObject* target) {
  target_ = target;
  LateUpdate();
}

void Minimap::LateUpdate() {
  GameObject* target = target_.Get();
  if (!target || !(worldSize > 0.f)) {
    onMap = false;
    return;
  }
  const Transform& t = target->transform();
  Vector3 p = t.Position();
  // With worldSize 500 and centre 0, x = 125 gives 0.75; x = 300 gives 1.1, which turns onMap
  // false and is clamped to 1.
  float u = (p.x - worldCenter.x) / worldSize + 0.5f;
  float v = (p.z - worldCenter.y) / worldSize + 0.5f;
  onMap = u >= 0.f && u <= 1.f && v >= 0.f && v <= 1.f;
  mapPosition = {mathf::Clamp01(u), mathf::Clamp01(v)};
  Vector3 f = t.Forward();
  float deg = std::atan2(f.x, f.z) * mathf::kRad2Deg;
  heading = deg < 0.f ? deg + 360.f : deg;
  // A tiny negative angle plus 360 can round to 360 itself in float.
  if (heading >= 360.f) heading -= 360.f;
}

}  // namespace kel::minimap
