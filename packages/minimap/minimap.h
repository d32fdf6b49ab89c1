// The minimap: where the tracked object stands on the map and which way it heads, as plain
// values for the map overlay to draw.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace kel::minimap {

class Minimap : public Behaviour {
 public:
  /// The world area the map shows: its centre (x, z) and its edge length, metres.
  Vector2 worldCenter;
  float worldSize = 500.f;

  // As of the last frame.
  /// The target's place on the map: (0, 0) bottom left (−x, −z) to (1, 1) top right, clamped.
  Vector2 mapPosition{0.5f, 0.5f};
  /// Degrees clockwise from the map's up (+Z), in [0, 360).
  float heading = 0.f;
  /// Whether the target is inside the mapped area.
  bool onMap = false;

  /// The scene's minimap (the last one woken), or null.
  static Minimap* Instance();
  /// Tracks `target` (null stops tracking).
  void SetTarget(GameObject* target);
  GameObject* Target() const { return target_.Get(); }

  void Awake() override;
  void LateUpdate() override;

 private:
  static Ref<Minimap> instance_;
  Ref<GameObject> target_;
};

}  // namespace kel::minimap
