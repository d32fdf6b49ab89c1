// What gives each load of a level its look: the theme (AmbiColor), random ramp paint, a random
// set of event dressing and the police patrol (MaterialChange), random pieces (RandomSelector,
// Randomizer), spinning and swinging props (RotateObject), scrolling textures (UVMapping) and
// drifting clouds (CloudMove).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/tween/tween.h"

namespace kelvora {

/// The level scenes' theme selector. The theme number is the preference "LevelNo" (0 … 3);
/// when the component starts, theme n's objects and task set are shown and its sky and ambient
/// colour are put on the scene. A number outside 0 … 3 shows no theme at all.
///
/// How a scene fills the four lists (all indexed by the theme number, four entries each):
/// - `Givecolours[n]`: the ambient light colour of theme n;
/// - `GiveSkyboxes[n]`: the sky material of theme n (a kel::Shader::Skybox material);
/// - `Thems[n]`: the root of theme n's own objects, built INACTIVE (ThemsOn activates it);
/// - `ThemTasks[n]`: the root of theme n's task set, built INACTIVE; scenes without tasks leave
///   the entries empty (null Refs) and nothing is activated for them.
/// Missing entries (a list shorter than four, a null Ref) are skipped, never an error.
/// BuildThemes (game/scenes/level_dressing.h) fills the first three lists with the game's four
/// looks — summer afternoon, desert sunset, snow, night — for any level scene.
class AmbiColor : public kel::Behaviour {
 public:
  static constexpr int kThemeCount = 4;

  std::vector<kel::Color> Givecolours;
  std::vector<std::shared_ptr<kel::Material>> GiveSkyboxes;
  std::vector<kel::Ref<kel::GameObject>> Thems;
  std::vector<kel::Ref<kel::GameObject>> ThemTasks;

  /// Creates "LevelNo" and "Tutorial" as 0 when they are not stored yet.
  void Awake() override;
  void Start() override { ThemsOn(); }
  /// The developer key: Z raises "LevelNo" by one (applied at the next load; no upper bound).
  void Update() override;

  /// Shows theme "LevelNo": its objects, sky, ambient colour and task set.
  void ThemsOn();
  /// Starts the active scene again as a fresh run (the stunts-started flag cleared, as the
  /// result page's exits do, or the reloaded run would end at its first still frame).
  void Retry();
};

/// Stunt levels' random paint and dressing, and the police patrol that sets off when the
/// player drives away. Does nothing but register itself in the task-mode scene.
class MaterialChange : public kel::Behaviour {
 public:
  static inline kel::Ref<MaterialChange> instance;

  /// The ramp paints to draw from (at least as many as the larger ramp set).
  std::vector<std::shared_ptr<kel::Material>> matAll = std::vector<std::shared_ptr<kel::Material>>(4);
  int matCount = 0;
  int mat2Count = 0;
  /// The two ramp sets; every renderer under each object of a set gets the set's paint.
  std::vector<kel::Ref<kel::GameObject>> rampAll;
  std::vector<kel::Ref<kel::GameObject>> ramp2All;
  /// Alternative sets of dressing; one chosen at random is shown.
  std::vector<kel::Ref<kel::GameObject>> Thems;
  kel::Ref<kel::GameObject> PoliceCar1;
  kel::Ref<kel::GameObject> PoliceCar2;

  void Start() override;
  /// The police vehicles appear and start their patrol (the player got into a vehicle).
  void AIStart();
};

/// Shows one of `pipes` and puts one of `AllTextures` on `Mat`, chosen at random at start.
class RandomSelector : public kel::Behaviour {
 public:
  std::vector<kel::Ref<kel::GameObject>> pipes;
  std::vector<std::shared_ptr<const kel::Texture>> AllTextures;
  std::shared_ptr<kel::Material> Mat;

  void Start() override;
};

/// Each time it is enabled, one child chosen at random becomes the only active one.
class Randomizer : public kel::Behaviour {
 public:
  void OnEnable() override;
};

class RotateObject : public kel::Behaviour {
 public:
  enum class Typee { Rotation = 0, Pendulum = 1 };
  enum class RotationAxis { X = 0, Y = 1, Z = 2 };

  Typee r_type = Typee::Rotation;
  RotationAxis axis = RotationAxis::Z;
  /// Pendulum: degrees either side of the start angle.
  float pendulum_dist = 1.f;
  /// Pendulum: seconds of one swing from one side to the other.
  float pendumum_time = 1.f;
  /// Rotation: degrees per frame (a fixed step per drawn frame, not per second).
  float speed = 0.f;

  void Start() override;
  void Update() override;

 private:
  kel::Tween swing_;
};

/// Scrolls its renderer's texture along the texture's second axis by `speedOfMapping` per second.
class UVMapping : public kel::Behaviour {
 public:
  float speedOfMapping = 0.f;
  float offstVal = 0.f;
  kel::Vector2 offset;
  std::shared_ptr<kel::Material> material;

  void Start() override;
  void Update() override;
};

/// Drifts to its own left by `Speed` metres per second. With a `wrapDistance`, a cloud that
/// has drifted that far from where it started comes back in on the other side.
class CloudMove : public kel::Behaviour {
 public:
  float Speed = 1.f;
  float wrapDistance = 0.f;  ///< metres; 0 drifts on for ever

  void Start() override { start_ = transform().Position(); }
  void Update() override;

 private:
  kel::Vector3 start_;
};

/// Part of a theme's objects: when shown, it gives the scene's sun ("ShadowLight") the theme's
/// colour and strength, the ground (the object "Ground") the theme's picture if it has one, and
/// lights up the materials named in `litMaterials` (lit windows at night).
class ThemeLook : public kel::Behaviour {
 public:
  kel::Color sunColor = kel::Color::White();
  float sunIntensity = 1.f;
  std::shared_ptr<const kel::Texture> groundTexture;
  std::vector<std::string> litMaterials;
  kel::Color litColor{1.f, 0.85f, 0.5f, 1};

  void OnEnable() override;
};

/// Drives a police vehicle round a closed loop of points on the ground at a steady speed,
/// turning smoothly towards the next point, with its light bar flashing. Kinematic: it moves
/// the transform and its colliders follow; it never leaves the loop. It waits while a vehicle
/// or a person stands in its way, so it never pushes anyone off their line.
class PatrolRoute : public kel::Behaviour {
 public:
  /// The loop's points, world space, in driving order (the last joins the first).
  std::vector<kel::Vector3> points;
  float speed = 11.f;          ///< metres per second
  float turnRate = 120.f;      ///< degrees per second at most
  float flashPeriod = 0.5f;    ///< seconds for one red-blue cycle of the light bar
  /// Metres ahead, and either side of its middle, in which a vehicle or a person stops it.
  float yieldAhead = 10.f, yieldSide = 2.6f;
  kel::Ref<kel::GameObject> redLight, blueLight;
  /// The point being driven to.
  int next = 0;

  void OnEnable() override;
  void Update() override;

 private:
  bool SomeoneAhead() const;
  float flashClock_ = 0.f;
};

}  // namespace kelvora
