// The thief of a task: a runner on foot or a car, fleeing along the city's streets once the
// count-down runs. At every crossing it takes the street that leads farthest from the player,
// and it turns back when the player comes at it head-on. ThiefRunner is also the thief's
// animator: it swings a runner's legs and arms and spins a car's wheels, and disabling it (as a
// catch does) stops the thief where it stands.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace kelvora {

/// The streets as a graph: crossings (x, z) and which crossings each street joins.
struct StreetMap {
  std::vector<kel::Vector2> crossings;
  std::vector<std::vector<int>> links;

  /// Adds a street between crossings a and b (both ways).
  void Link(int a, int b);
  /// The crossing nearest `at`.
  int Nearest(kel::Vector3 at) const;
  /// The crossings of a shortest way from crossing `from` to `to`, both included.
  std::vector<int> Route(int from, int to) const;

  /// A place on a street: the street from crossing `a` to `b`, `along` metres from `a`, and how
  /// far `at` lies from it.
  struct Spot {
    int a = 0, b = 0;
    float along = 0.f, distance = 0.f;
  };
  /// The street nearest `at` (there must be one).
  Spot NearestStreet(kel::Vector3 at) const;
  /// A way along the streets from `from` to `to`: the two ends and the crossings between.
  std::vector<kel::Vector3> Way(kel::Vector3 from, kel::Vector3 to) const;
};

class ThiefRunner : public kel::Behaviour {
 public:
  enum class Kind { OnFoot, Vehicle };
  Kind kind = Kind::OnFoot;
  /// Metres per second on a straight street, and through a turn.
  float speed = 8.f;
  float cornerSpeed = 6.f;
  /// Metres per second gained per second.
  float acceleration = 6.f;
  /// How far right of a street's centre line it keeps, metres.
  float laneOffset = 0.f;
  std::shared_ptr<const StreetMap> streets;
  /// It flees once this is shown (the count-down overlay); until then it waits at its place.
  kel::Ref<kel::GameObject> startWhenShown;
  /// What the player's vehicle must touch to catch it (the runner's capsule, the car's blast
  /// volume): off while it waits, so that the thief cannot be caught before the chase.
  kel::Ref<kel::Collider> catchVolume;
  /// A runner's limbs (legs and arms, swung in opposite pairs) or a car's wheels (spun).
  std::vector<kel::Ref<kel::GameObject>> limbs;

  /// Whether it has started to flee.
  bool Fleeing() const { return fleeing_; }
  /// Metres per second it moves at now.
  float CurrentSpeed() const { return current_; }

  void Start() override;
  void Update() override;

 private:
  kel::Vector3 PlayerPosition() const;
  kel::Vector3 LanePoint(float along) const;
  void NextStreet();
  void Animate(float dt);

  bool fleeing_ = false;
  int from_ = 0, to_ = 0;
  float along_ = 0.f;  // metres from `from_` towards `to_`
  float current_ = 0.f;
  float phase_ = 0.f;
  float turnBackWait_ = 0.f;
  float groundY_ = 0.f;
};

}  // namespace kelvora
