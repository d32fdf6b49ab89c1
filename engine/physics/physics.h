// Rigid-body physics: bodies, colliders, triggers, ray casts, contact callbacks and the raycast
// vehicle, on Bullet (kept private to this module).
//
// The world is an engine `System`. Each fixed step (0.02 s of scaled time, so a time scale of 0
// stands still) it
//   1. brings the world up to date with the scene: colliders and bodies that were added,
//      enabled, disabled, deactivated or destroyed (Destroy takes them out at once, before the
//      end of the frame), static and kinematic colliders whose transforms moved, dynamic bodies
//      whose transforms game code set (a teleport);
//   2. steps Bullet by exactly one fixed step;
//   3. writes dynamic bodies' poses to their transforms;
//   4. calls OnTriggerEnter / OnTriggerExit / OnCollisionEnter on the behaviours of each
//      collider's own object and of the object that carries its rigid body.
// Before each frame's Update it places interpolated bodies between their last two states by
// Time::FixedStepFraction(), so they move in every drawn frame; a body at rest sleeps and its
// transform is left exactly as it is.
//
// Conventions: metres, kilograms, seconds, degrees at the API; world +Y up, +Z forward.
// Same scene, same inputs, same results: the world steps deterministically.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace kel {

class Rigidbody;
class PhysicsWorld;

/// How a force argument is read (as game engines take it).
enum class ForceMode {
  Force,           ///< newtons, over one fixed step
  Acceleration,    ///< m/s², over one fixed step, mass ignored
  Impulse,         ///< newton-seconds, at once
  VelocityChange,  ///< m/s, at once, mass ignored
};

/// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

// ---------------------------------------------------------------------------------------------
// Colliders

/// The shape data a collider hands to the world (derived colliders fill it in).
struct ShapeDesc {
  enum class Kind : std::uint8_t { None, Box, Sphere, Capsule, ConvexMesh, TriangleMesh } kind = Kind::None;
  Vector3 size;         ///< box: full size; capsule: (radius, height, axis)
  float radius = 0.f;   ///< sphere
  /// Mesh colliders: their MeshData, read only while the world builds the shape within the
  /// sync that sees it (the world keeps its own copy); afterwards it only tells data apart.
  const void* mesh = nullptr;
  bool operator==(const ShapeDesc&) const = default;
};

/// One of a collider's settings that shape it in the world: it reads as its value, and giving it
/// a different value counts as an edit of the colliders (Collider::EditClock), so the world looks
/// at the colliders' settings again at its next fixed step. (Between edits it only follows the
/// objects' transforms, activation and arrangement.)
template <class T>
class ColliderSetting {
 public:
  ColliderSetting() = default;
  ColliderSetting(T value) : value_(std::move(value)) {}  // NOLINT: reads and writes as a T
  ColliderSetting(const ColliderSetting&) = default;
  ColliderSetting& operator=(const ColliderSetting& other) { return *this = other.value_; }
  ColliderSetting& operator=(T value);
  operator const T&() const { return value_; }  // NOLINT
  const T& value() const { return value_; }

 private:
  T value_{};
};

/// A collision volume on a game object. It belongs to the rigid body on its own object or its
/// nearest parent (a compound body made of all such colliders), or else is static. A trigger
/// takes no part in collisions; it reports what comes to overlap it, static colliders included.
/// Disabling the collider, deactivating its object or destroying it takes it out of the world.
class Collider : public Behaviour {
 public:
  Collider() = default;
  Collider(const Collider& other) = default;
  ~Collider() override;

  ColliderSetting<bool> isTrigger = false;
  /// Offset of the shape from the object's origin, in the object's local axes (scaled).
  ColliderSetting<Vector3> center;
  /// Coulomb friction against other colliders (the two values are multiplied).
  float friction = 0.6f;
  /// 0 (no bounce) to 1.
  float bounciness = 0.f;

  /// The rigid body this collider moves with: on this object or the nearest parent; null
  /// for a static collider.
  Rigidbody* attachedRigidbody() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// The shape, in the object's local space before scaling.
  virtual ShapeDesc Shape() const = 0;

  /// Counts edits of any collider's settings (ColliderSetting) in the process, like the
  /// transforms' change clock. Main thread only.
  static std::uint64_t EditClock() { return editClock_; }
  static void NoteEdit() { ++editClock_; }

 private:
  inline static std::uint64_t editClock_ = 0;
};

template <class T>
ColliderSetting<T>& ColliderSetting<T>::operator=(T value) {
  if (!(value == value_)) {
    value_ = std::move(value);
    Collider::NoteEdit();
  }
  return *this;
}

class BoxCollider final : public Collider {
 public:
  /// Full edge lengths in the object's local axes.
  ColliderSetting<Vector3> size = Vector3::One();
  ShapeDesc Shape() const override;
};

class SphereCollider final : public Collider {
 public:
  ColliderSetting<float> radius = 0.5f;
  ShapeDesc Shape() const override;
};

class CapsuleCollider final : public Collider {
 public:
  ColliderSetting<float> radius = 0.5f;
  /// Full height, caps included (at least 2 × radius).
  ColliderSetting<float> height = 2.f;
  /// The long axis: 0 = X, 1 = Y, 2 = Z.
  ColliderSetting<int> direction = 1;
  ShapeDesc Shape() const override;
};

/// Vertices and triangles (three indices each) of a mesh, in the object's local space.
struct MeshData {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
};

/// A mesh: a convex hull of its vertices (for bodies and static pieces), or with `convex`
/// false a static triangle mesh (ramps, terrain). A triangle mesh on a dynamic body is taken
/// as its convex hull, with a log line.
class MeshCollider final : public Collider {
 public:
  /// Read-only data, shared freely: the world copies the vertices and triangles when it builds
  /// the shape (when the collider enters the world, and again when `mesh` is given other data
  /// or the object's scale changes), so the data may be dropped or reused afterwards. Change a
  /// mesh by assigning new data, never by editing shared data in place (the world would not see
  /// it). Null or malformed data gives no shape.
  ColliderSetting<std::shared_ptr<const MeshData>> mesh;
  ColliderSetting<bool> convex = false;
  ShapeDesc Shape() const override;
};

// ---------------------------------------------------------------------------------------------
// Rigid bodies

/// Makes its object (and the colliders below it that have no nearer body) move under physics.
/// The editor values may be changed at any time; they take effect at the next fixed step.
class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other) = default;
  ~Rigidbody() override;

  /// Kilograms; at least 0.001.
  float mass = 1.f;
  /// Linear and angular damping, 0 to 1 per second.
  float drag = 0.f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  /// Moved only by its transform; pushes dynamic bodies, is not pushed.
  bool isKinematic = false;
  /// Keeps the body upright: it turns only about the world's up axis (on-foot characters).
  bool freezeRotation = false;
  /// Place the transform between the last two physics states in every drawn frame.
  bool interpolate = false;
  /// Centre of mass in the object's local space (a low one keeps vehicles on their wheels).
  Vector3 centerOfMass;
  /// Below these speeds (m/s, degrees/s) for 2 s the body falls asleep.
  float sleepLinearSpeed = 0.1f;
  float sleepAngularSpeed = 6.f;

  Vector3 Velocity() const;
  void SetVelocity(Vector3 velocityWS);
  /// Degrees per second about the world axes.
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 degreesPerSecondWS);
  void AddForce(Vector3 forceWS, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torqueWS, ForceMode mode = ForceMode::Force);
  /// Sleeping bodies keep their pose exactly until touched, moved or woken.
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();
  /// The body's pose as of the last fixed step (the transform may be interpolated).
  Vector3 Position() const;
  Quaternion Rotation() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  // What the world keeps for this body, set while it is registered (not copied with the body).
  struct EntryLink {
    void* entry = nullptr;
    EntryLink() = default;
    EntryLink(const EntryLink&) {}
    EntryLink& operator=(const EntryLink&) { return *this; }
  };
  EntryLink link_;
};

// ---------------------------------------------------------------------------------------------
// Raycast vehicle

/// One wheel of a raycast vehicle, in the chassis object's local space.
struct WheelDef {
  /// Where the suspension is fixed to the chassis.
  Vector3 connectionPointLS;
  float radius = 0.35f;
  /// Suspension length without load, metres.
  float suspensionRestLength = 0.3f;
  /// Spring rate per kilogram of chassis (1/s²).
  float suspensionStiffness = 20.f;
  /// Damping while compressing and while extending, per kilogram of chassis (1/s).
  float dampingCompression = 4.f;
  float dampingRelaxation = 4.f;
  /// Tyre grip: the friction coefficient at which the wheel starts to slide.
  float frictionSlip = 1.8f;
  /// 0 to 1: how much of the tyres' side force rolls the chassis (lower is steadier).
  float rollInfluence = 0.1f;
  float maxSuspensionTravel = 0.3f;
  /// Newtons per kilogram of chassis.
  float maxSuspensionForce = 60.f;
};

/// What a wheel does after the last fixed step.
struct WheelState {
  bool grounded = false;
  Vector3 contactPointWS;
  /// Where the wheel's centre is and how it is turned (steering and spin), for drawing.
  Vector3 centerWS;
  Quaternion rotationWS;
  float suspensionLength = 0.f;
  /// 1 = full grip, towards 0 = sliding.
  float skid = 1.f;
  /// Spin in degrees per second.
  float spinSpeed = 0.f;
};

/// Bullet's raycast vehicle on the rigid body of the same object: each wheel is a suspension
/// ray. The rays see only colliders that take part in collisions, never triggers and never
/// the vehicle's own colliders. Controls are read at every fixed step; a nonzero control
/// wakes a sleeping chassis.
class RaycastVehicle final : public Component {
 public:
  RaycastVehicle() = default;
  RaycastVehicle(const RaycastVehicle& other) = default;
  ~RaycastVehicle() override;

  /// Adds a wheel (before or after Awake); returns its index.
  int AddWheel(const WheelDef& def);
  int WheelCount() const { return static_cast<int>(wheels_.size()); }
  /// Driving force at the wheel's contact, newtons (negative drives backwards).
  void SetEngineForce(int wheel, float newtons);
  /// Largest braking impulse per fixed step, newton-seconds.
  void SetBrake(int wheel, float impulse);
  /// Steering angle in degrees, positive to the right.
  void SetSteering(int wheel, float degrees);
  WheelState GetWheel(int wheel) const;
  /// Signed speed along the chassis' forward axis, km/h.
  float ForwardSpeedKmh() const { return ForwardSpeedKmh(GetComponent<Rigidbody>()); }
  /// The same, with the object's rigid body as already found (null: none).
  float ForwardSpeedKmh(const Rigidbody* body) const;

  void Awake() override;
  void OnDestroy() override;

  struct Wheel {
    WheelDef def;
    float engineForce = 0.f, brake = 0.f, steeringDeg = 0.f;
  };
  /// The wheels and their controls as set (read by the world at each fixed step).
  const std::vector<Wheel>& Wheels() const { return wheels_; }
  /// True once wheels were added since the world last built the vehicle; the world clears it.
  bool TakeWheelsChanged() { return std::exchange(wheelsChanged_, false); }
  bool WheelsChanged() const { return wheelsChanged_; }
  /// True once a wheel's control changed (to other bits) since the world last took them; the
  /// world clears it.
  bool TakeControlsChanged() { return std::exchange(controlsChanged_, false); }

 private:
  void SetControl(float& control, float value);
  std::vector<Wheel> wheels_;
  bool wheelsChanged_ = true;
  bool controlsChanged_ = true;
};

// ---------------------------------------------------------------------------------------------
// Contacts and queries

/// One contact point of a collision.
struct ContactPoint {
  Vector3 point;
  /// Points from the other collider towards this one.
  Vector3 normal;
  /// Negative when the shapes overlap, metres.
  float separation = 0.f;
};

/// What OnCollisionEnter is told: the other side of the first contact between two colliders.
struct Collision {
  Ref<Collider> collider;    ///< the other collider
  Ref<Rigidbody> rigidbody;  ///< its body, null for a static collider
  Ref<Collider> thisCollider;
  /// This side's velocity minus the other side's, just before the contact, m/s.
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;

  /// The other collider's object, or null once it is gone.
  GameObject* gameObject() const;
  Transform* transform() const;
  float RelativeSpeed() const { return relativeVelocity.Magnitude(); }
};

/// The result of a ray cast. The handles stay safe to keep: they read null once the hit
/// collider or body is destroyed.
struct RaycastHit {
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  Vector3 point;
  Vector3 normal;
  float distance = 0.f;

  /// The hit collider's object, or null.
  GameObject* gameObject() const;
  Transform* transform() const;
};

class Physics {
 public:
  static constexpr int kDefaultLayer = 0;
  static constexpr int kIgnoreRaycastLayer = 2;
  /// Every layer but "Ignore Raycast".
  static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
  static constexpr std::uint32_t kAllLayers = ~0u;

  /// The closest collider on the ray within `maxDistance`, on a layer in `layerMask`.
  /// A collider the ray starts inside is not reported (rays cast from within a character's
  /// capsule see past it). Sees the scene as it stands now. False when nothing is hit, when
  /// `direction` is zero or when the engine has no physics world.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = 1e6f,
                      std::uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::Collide);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = 1e6f,
                      std::uint32_t layerMask = kDefaultRaycastLayers);
  /// m/s²; (0, −9.81, 0) by default.
  static Vector3 Gravity();
  static void SetGravity(Vector3 gravity);
  /// Colliders on these two layers never collide (and triggers on them never fire).
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  /// The running engine's physics world, or null.
  static PhysicsWorld* World();

  /// A run of queries over a scene left as it is: while one lives, the world is brought up to
  /// date with the scene for the first query only, not again for each. Nothing may be moved,
  /// added, enabled or changed in the scene in between (the queries would not see it). Lives
  /// within one call; may be nested.
  class QueryBatch {
   public:
    QueryBatch();
    ~QueryBatch();
    QueryBatch(const QueryBatch&) = delete;
    QueryBatch& operator=(const QueryBatch&) = delete;

   private:
    PhysicsWorld* world_;
  };
};

// ---------------------------------------------------------------------------------------------
// The world

struct PhysicsWorldDef {
  Vector3 gravity{0.f, -9.81f, 0.f};
};

class PhysicsWorld final : public System {
 public:
  explicit PhysicsWorld(PhysicsWorldDef def = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The engine's world, added to it when it has none. Call outside the frame (start-up).
  static PhysicsWorld& Install(Engine& engine);

  void FixedStep(float dt) override;
  /// Places interpolated bodies for this frame.
  void PreUpdate(const FrameTime& frame) override;

  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
               QueryTriggers triggers);
  Vector3 Gravity() const;
  void SetGravity(Vector3 gravity);
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
  /// Bodies and collision objects in the Bullet world (tests and diagnostics).
  int CollisionObjectCount() const;
  /// How many times the world was brought up to date with the scene (tests and diagnostics).
  long long SyncCount() const;

  /// The Bullet side, private to engine/physics (its type is only declared here).
  struct Impl;
  Impl& Internals() { return *impl_; }
  /// The world's entry for a registered body (engine/physics only), or null.
  static void*& EntryOf(const Rigidbody& rb) { return const_cast<Rigidbody&>(rb).link_.entry; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace kel
