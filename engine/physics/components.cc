// The physics components' own side: registration with the world, shape descriptions, body
// velocities and forces, and the static Physics facade.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics_internal.h"

namespace kel {

namespace {

// Logged once per engine run without a world, so a scene without physics is noticed.
struct NoWorldWarning {
  bool given = false;
};

void WarnNoWorld() {
  // This has to be a reference: with a copy, the flag set below would be lost and every collider
  // and body would log again.
  bool& warned = ContextState<NoWorldWarning>().given;
  if (warned) return;
  warned = true;
  Log::Warning("PHYSICS: The engine has no physics world; colliders and bodies do nothing");
}

}  // namespace

// Looked up on each call and never cached, since components can outlive the engine or run without
// one. Callers must handle null.
PhysicsWorld* Physics::World() {
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().GetSystem<PhysicsWorld>();
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggers triggers) {
  PhysicsWorld* w = World();
  if (!w) {
    // Clears the caller's struct so that a hit left from an earlier cast is not mistaken for a new
    // one.
    hit = {};
    return false;
  }
  return w->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask) {
  RaycastHit hit;
  // Leaves the trigger argument at its default, Collide, so a trigger collider counts as a hit
  // here.
  return Raycast(origin, direction, hit, maxDistance, layerMask);
}

Vector3 Physics::Gravity() {
  PhysicsWorld* w = World();
  // Without a world this matches the default in PhysicsWorldDef, so callers can compute with it
  // either way.
  return w ? w->Gravity() : Vector3{0.f, -9.81f, 0.f};
}

void Physics::SetGravity(Vector3 gravity) {
  if (PhysicsWorld* w = World()) w->SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (PhysicsWorld* w = World()) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

GameObject* Collision::gameObject() const {
  // The handle reads null once the collider is destroyed, so a stored Collision can still be
  // asked. transform() goes through here and inherits the check.
  Collider* c = collider.Get();
  return c ? &c->gameObject() : nullptr;
}
Transform* Collision::transform() const {
  GameObject* go = gameObject();
  return go ? &go->transform() : nullptr;
}
GameObject* RaycastHit::gameObject() const {
  Collider* c = collider.Get();
  return c ? &c->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
  GameObject* go = gameObject();
  return go ? &go->transform() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Colliders

Collider::~Collider() {
  // Also runs for colliders that never woke or were already unregistered in OnDestroy, so
  // Unregister has to accept one it does not know. The derived part is gone by now, so the pure
  // virtual Shape() must not be called from there.
  if (PhysicsWorld* w = Physics::World()) w->Internals().Unregister(*this);
}

void Collider::Awake() {
  if (PhysicsWorld* w = Physics::World())
    w->Internals().Register(*this);
  else
    WarnNoWorld();
}

// Enabled or disabled, activated or deactivated: the world looks at it again at its next sync.
void Collider::OnEnable() {
  if (PhysicsWorld* w = Physics::World()) w->Internals().NoteChanged(*this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* w = Physics::World()) w->Internals().NoteChanged(*this);
}

void Collider::OnDestroy() {
  if (PhysicsWorld* w = Physics::World()) w->Internals().Unregister(*this);
}

// Searched afresh on each call, so the answer follows a change of parent.
Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

ShapeDesc BoxCollider::Shape() const { return {.kind = ShapeDesc::Kind::Box, .size = size}; }
ShapeDesc SphereCollider::Shape() const { return {.kind = ShapeDesc::Kind::Sphere, .radius = radius}; }
ShapeDesc CapsuleCollider::Shape() const {
  // Packs radius, height and axis into size. The height is raised to at least the two caps: radius
  // 0.5 with height 0.4 gives 1, a plain sphere. An axis of 5 is clamped to 2 (Z).
  return {.kind = ShapeDesc::Kind::Capsule, .size = {radius, std::max(height.value(), 2.f * radius), static_cast<float>(std::clamp(direction.value(), 0, 2))}};
}
ShapeDesc MeshCollider::Shape() const {
  // Hands out a bare pointer while the collider's shared_ptr keeps ownership. Descriptions compare
  // this pointer and not the vertices, so only newly assigned data makes them differ.
  return {.kind = convex ? ShapeDesc::Kind::ConvexMesh : ShapeDesc::Kind::TriangleMesh, .mesh = mesh.value().get()};
}

// ---------------------------------------------------------------------------------------------
// Rigid bodies

namespace {

// Passes null through, so Position() and Rotation() can handle a missing world and a missing body
// in one test.
PhysicsWorld::Impl* WorldImpl(PhysicsWorld* w) { return w ? &w->Internals() : nullptr; }

}  // namespace

Rigidbody::~Rigidbody() {
  if (PhysicsWorld* w = Physics::World()) w->Internals().Unregister(*this);
}

void Rigidbody::Awake() {
  if (PhysicsWorld* w = Physics::World())
    w->Internals().Register(*this);
  else
    WarnNoWorld();
}

void Rigidbody::OnDestroy() {
  if (PhysicsWorld* w = Physics::World()) w->Internals().Unregister(*this);
}

namespace {

// Gives the Bullet body behind a component, or null without a world or an entry; the getters then
// return zero and the setters do nothing. The entry owns the body, so use the pointer within the
// call and do not store it.
btRigidBody* BodyOf(const Rigidbody* rb) {
  PhysicsWorld* w = Physics::World();
  if (!w) return nullptr;
  BodyEntry* b = w->Internals().EnsureBody(rb);
  return b ? b->body.get() : nullptr;
}

}  // namespace

Vector3 Rigidbody::Velocity() const {
  btRigidBody* b = BodyOf(this);
  return b ? FromBt(b->getLinearVelocity()) : Vector3{};
}

void Rigidbody::SetVelocity(Vector3 v) {
  if (btRigidBody* b = BodyOf(this)) {
    b->setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, so a nonzero velocity has to wake it. Setting zero
    // leaves a resting body asleep.
    if (v != Vector3{}) b->activate(true);
  }
}

Vector3 Rigidbody::AngularVelocity() const {
  btRigidBody* b = BodyOf(this);
  // Bullet works in radians per second and this API in degrees: about 3.14 there reads as 180
  // here, and the setter converts back.
  return b ? FromBt(b->getAngularVelocity()) * mathf::kRad2Deg : Vector3{};
}

void Rigidbody::SetAngularVelocity(Vector3 degreesPerSecond) {
  if (btRigidBody* b = BodyOf(this)) {
    b->setAngularVelocity(ToBt(degreesPerSecond * mathf::kDeg2Rad));
    if (degreesPerSecond != Vector3{}) b->activate(true);
  }
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
  btRigidBody* b = BodyOf(this);
  // A zero force returns before activate, so calling this every step with no input does not keep
  // the body awake.
  if (!b || isKinematic || f == Vector3{}) return;
  b->activate(true);
  // The mass factor cancels Bullet's division by mass: for a 2 kg body, Acceleration 3 applies 6 N
  // and VelocityChange 3 applies 6 N·s, which adds 3 m/s at once. The floor matches the smallest
  // mass the component allows.
  float m = std::max(mass, 0.001f);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(ToBt(f)); break;
    case ForceMode::Acceleration: b->applyCentralForce(ToBt(f * m)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(ToBt(f)); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(ToBt(f * m)); break;
  }
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
  btRigidBody* b = BodyOf(this);
  // As in AddForce, the zero test comes before activate so that an empty torque wakes nothing.
  if (!b || isKinematic || t == Vector3{}) return;
  b->activate(true);
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: b->applyTorque(ToBt(t)); break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: b->applyTorqueImpulse(ToBt(t)); break;
  }
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = BodyOf(this);
  // Only a body fully put to sleep counts; one that Bullet merely considers for sleep is still
  // awake. Kinematic bodies always report false.
  return b && !isKinematic && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  if (btRigidBody* b = BodyOf(this); b && !isKinematic) {
    // Velocities are cleared first, or the body would carry on with its old motion when woken.
    // forceActivationState then sets the state even where setActivationState would decline.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->forceActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  // Activating also restarts Bullet's idle timer, so the body does not fall asleep again straight
  // away.
  if (btRigidBody* b = BodyOf(this); b && !isKinematic) b->activate(true);
}

Vector3 Rigidbody::Position() const {
  PhysicsWorld::Impl* w = WorldImpl(Physics::World());
  BodyEntry* b = w ? w->EnsureBody(this) : nullptr;
  if (!b) return transform().Position();
  // The stored position is the centre of mass, so its scaled and rotated offset is taken off to
  // get the object's origin. With no rotation, scale 2, centerOfMass (0, -0.5, 0) and a stored (0,
  // 4, 0), the result is (0, 5, 0).
  return b->cur.position - b->cur.rotation * Vector3::Scale(centerOfMass, transform().LossyScale());
}

Quaternion Rigidbody::Rotation() const {
  PhysicsWorld::Impl* w = WorldImpl(Physics::World());
  BodyEntry* b = w ? w->EnsureBody(this) : nullptr;
  // Needs no centre-of-mass correction, since shifting the origin does not change the orientation.
  return b ? b->cur.rotation : transform().Rotation();
}

// ---------------------------------------------------------------------------------------------
// Raycast vehicle

RaycastVehicle::~RaycastVehicle() {
  if (PhysicsWorld* w = Physics::World()) w->Internals().Unregister(*this);
}

void RaycastVehicle::Awake() {
  // A copied vehicle also copies this flag, which may already be cleared in the source; setting it
  // makes the world build the copy's wheels.
  wheelsChanged_ = true;
  if (PhysicsWorld* w = Physics::World())
    w->Internals().Register(*this);
  else
    WarnNoWorld();
}

void RaycastVehicle::OnDestroy() {
  if (PhysicsWorld* w = Physics::World()) w->Internals().Unregister(*this);
}

int RaycastVehicle::AddWheel(const WheelDef& def) {
  // Wheels are only appended, so an index returned earlier stays valid. The new wheel's controls
  // start at zero.
  wheels_.push_back({def});
  wheelsChanged_ = true;
  return WheelCount() - 1;
}

void RaycastVehicle::SetControl(float& control, float value) {
  // Compares bits, not values: a repeated NaN counts as unchanged, while 0 and -0 count as
  // different. Writing the same control again raises no flag.
  if (std::bit_cast<std::uint32_t>(control) == std::bit_cast<std::uint32_t>(value)) return;
  control = value;
  controlsChanged_ = true;
}

void RaycastVehicle::SetEngineForce(int wheel, float newtons) {
  // An index outside the wheels is ignored; the sign is tested before the cast, which would turn
  // -1 into a huge index.
  if (wheel >= 0 && wheel < WheelCount()) SetControl(wheels_[static_cast<std::size_t>(wheel)].engineForce, newtons);
}

void RaycastVehicle::SetBrake(int wheel, float impulse) {
  // Negative impulses become 0. The argument order matters: with 0 first, std::max also turns NaN
  // into 0.
  if (wheel >= 0 && wheel < WheelCount()) SetControl(wheels_[static_cast<std::size_t>(wheel)].brake, std::max(0.f, impulse));
}

void RaycastVehicle::SetSteering(int wheel, float degrees) {
  if (wheel >= 0 && wheel < WheelCount()) SetControl(wheels_[static_cast<std::size_t>(wheel)].steeringDeg, degrees);
}

float RaycastVehicle::ForwardSpeedKmh(const Rigidbody* rb) const {
  if (!rb) return 0.f;
  // Only motion along the chassis counts, so a pure sideways slide reads 0. At 10 m/s forwards
  // this gives 36, and in reverse -36.
  return Vector3::Dot(rb->Velocity(), transform().Forward()) * 3.6f;
}

}  // namespace kel
