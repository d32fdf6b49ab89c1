// The physics world's insides: what each collider and body is in Bullet. Private to
// engine/physics.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics.h"

namespace kel {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct Pose {
  Vector3 position;
  Quaternion rotation;
  bool operator==(const Pose&) const = default;
};
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
inline Pose FromBt(const btTransform& t) { return {FromBt(t.getOrigin()), FromBt(t.getRotation())}; }

struct BodyEntry;

/// What a registered collider is in the world right now.
struct ColliderEntry {
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's object's
  bool changed = true;  // enabled, disabled, activated or deactivated since the last sync
  std::uint64_t order = 0;  // registration order: keeps rebuilds deterministic
  // The state the world was last built from; a difference means a rebuild.
  bool live = false;
  ShapeDesc desc;
  Vector3 scale;
  Vector3 centerSeen;
  Transform* parentSeen = nullptr;
  std::uint64_t syncedAt = 0;  // the transforms' change clock when last synced (see Transform::ChangedSince)
  /// The root of its hierarchy as last seen while the scene's arrangement stayed the same: while
  /// nothing under that root changed, nothing up this collider's hierarchy did.
  const Transform* root = nullptr;
  bool triggerSeen = false;
  /// A trigger on a body, or one moved since it was placed: it is tested against static
  /// colliders too (one that stands still cannot come to touch them, or leave them).
  bool triggerMoves = false;
  int layerSeen = 0;
  BodyEntry* body = nullptr;  // the body it moves with (also for a trigger on a body)
  int childIndex = -1;        // in the body's compound; -1 for a trigger or a static collider
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btVector3> meshVertices;
  std::vector<int> meshIndices;
  /// Own Bullet object: for static colliders and for triggers.
  std::unique_ptr<btCollisionObject> object;
  Pose poseSeen;  // transform pose the own object was placed at
};

/// A raycast vehicle that rests with its chassis: a sleeping chassis casts no wheel rays and
/// takes no suspension impulses, so it stays exactly where it is.
class KelVehicle final : public btRaycastVehicle {
 public:
  using btRaycastVehicle::btRaycastVehicle;
  void updateAction(btCollisionWorld* world, btScalar step) override {
    if (!getRigidBody()->isActive()) return;
    btRaycastVehicle::updateAction(world, step);
  }
};

/// Bullet's world, but a sleeping body's motion is not predicted: it has no velocity to move
/// it (Bullet zeroes it as the body falls asleep, and anything that gives it one wakes it), and
/// only awake bodies are moved on or tested along their predicted motion.
class KelDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Objects in or out: the list of those that may move is made again.
  void addCollisionObject(btCollisionObject* o, int group, int mask) override {
    mayMoveDirty_ = true;
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
  }
  void removeCollisionObject(btCollisionObject* o) override {
    mayMoveDirty_ = true;
    btDiscreteDynamicsWorld::removeCollisionObject(o);
  }
  void addRigidBody(btRigidBody* body) override {
    mayMoveDirty_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body);
  }
  void addRigidBody(btRigidBody* body, int group, int mask) override {
    mayMoveDirty_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  }
  void removeRigidBody(btRigidBody* body) override {
    mayMoveDirty_ = true;
    btDiscreteDynamicsWorld::removeRigidBody(body);
  }

  // Bullet's walks over every object for the boxes of the awake ones and the kinematic bodies'
  // poses, over those that may move only: a static piece put in asleep (the scene's colliders)
  // stays asleep while it is in the world, so it has neither. In the world's order, as Bullet
  // walks them.
  void updateAabbs() override {
    if (m_forceUpdateAllAabbs) {
      btDiscreteDynamicsWorld::updateAabbs();
      return;
    }
    for (btCollisionObject* o : MayMove())
      if (o->isActive()) updateSingleAabb(o);
  }

 protected:
  void saveKinematicState(btScalar timeStep) override {
    for (btCollisionObject* o : MayMove()) {
      btRigidBody* body = btRigidBody::upcast(o);
      if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
        body->saveKinematicState(timeStep);
    }
  }

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
      body->applyDamping(timeStep);
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
  }

 private:
  const std::vector<btCollisionObject*>& MayMove() {
    if (mayMoveDirty_) {
      mayMoveDirty_ = false;
      mayMove_.clear();
      for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!(o->isStaticObject() && o->getActivationState() == ISLAND_SLEEPING)) mayMove_.push_back(o);
      }
    }
    return mayMove_;
  }
  bool mayMoveDirty_ = true;
  std::vector<btCollisionObject*> mayMove_;
};

/// Bullet's two-tree broadphase, counting the changes of its fixed tree (the colliders that have
/// not moved for a while) that a wheel ray's look-up of that tree relies on: leaves coming in or
/// going out, the tree reshaped while it is being tidied after that, a proxy gone for good.
struct KelBroadphase final : btDbvtBroadphase {
  std::uint64_t fixedChanges = 0;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override {
    if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) ++fixedChanges;  // moved: it leaves the fixed tree
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  }
  void calculateOverlappingPairs(btDispatcher* dispatcher) override {
    // The fixed tree is reshaped while leaves are left to tidy, and takes in the stage due now.
    if (m_fixedleft > 0 || m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]) ++fixedChanges;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
  }
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    ++fixedChanges;
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
  }
  void resetPool(btDispatcher* dispatcher) override {
    ++fixedChanges;
    btDbvtBroadphase::resetPool(dispatcher);
  }
};

struct BodyEntry {
  Rigidbody* rb = nullptr;
  std::uint64_t order = 0;
  bool live = false;
  bool structureDirty = true;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderEntry*> children;
  bool inWorld = false;
  // Poses of the rigid body's centre of mass after the last two steps (for interpolation)
  // and the transform pose the world last wrote or read.
  Pose prev, cur;
  Pose written;
  bool hasWritten = false;
  std::uint64_t syncedAt = 0;  // the change clock when `written` last matched the transform
  Pose displayed;
  // Settings the Bullet body was made with.
  float massSeen = -1.f;
  bool kinematicSeen = false, gravitySeen = true, freezeSeen = false;
  Vector3 comSeen;
  Vector3 preStepVelocity;
  // The vehicle on this body, if any.
  RaycastVehicle* vehicleComponent = nullptr;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<KelVehicle> vehicle;
  bool driving = false;  // a wheel's engine force was not zero when the controls were last written
};

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorldDef def);
  ~Impl();

  // Scene -> world.
  void Register(Collider& c);
  void Unregister(Collider& c);
  void NoteChanged(const Collider& c);
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  void Register(RaycastVehicle& v);
  void Unregister(RaycastVehicle& v);
  /// Brings the world up to date with the scene; `withVehicles` false leaves the vehicles' controls
  /// and wheels for the next step's sync (queries see only colliders and bodies).
  void Sync(bool withVehicles = true);
  void SyncCollider(ColliderEntry& e);
  void SyncBody(BodyEntry& b);
  void RebuildBody(BodyEntry& b);
  void RemoveOwnObject(ColliderEntry& e);
  void AddOwnObject(ColliderEntry& e);
  void SyncVehicle(BodyEntry& b);
  BodyEntry* FindBody(const Rigidbody* rb);
  BodyEntry* EnsureBody(const Rigidbody* rb);

  // Step and after.
  void Step(float dt);
  void WriteTransforms();
  void Interpolate(float fraction);
  void CollectContacts();
  void Dispatch();

  // Contact bookkeeping.
  struct PairKey {
    ObjectId a, b;  // the two colliders, a < b by (index, generation)
    bool operator==(const PairKey&) const = default;
  };
  struct TouchingPair {
    PairKey key;
    bool trigger = false;
  };
  struct PendingEvent {
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
    Ref<Collider> self, other;
    Ref<Rigidbody> selfBody;
    Collision collision;  // for CollisionEnter
  };

  PhysicsWorldDef def;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::uint64_t nextOrder = 1;
  std::unordered_map<const Collider*, std::unique_ptr<ColliderEntry>> colliders;
  std::unordered_map<const Rigidbody*, std::unique_ptr<BodyEntry>> bodies;
  std::vector<ColliderEntry*> colliderOrder;  // registration order
  std::vector<BodyEntry*> bodyOrder;
  std::unordered_map<const RaycastVehicle*, Rigidbody*> vehicles;
  bool vehiclesDirty = true;

  std::array<std::uint32_t, 32> layerMasks;  // bit j of entry i: layers i and j collide
  std::vector<TouchingPair> touching;
  std::vector<PendingEvent> events;
  bool syncing = false;
  long long syncs = 0;
  // What the colliders' settings were last read against: while the engine's arrangement and
  // destructions, the colliders' edit clock and the registrations stay the same, a collider
  // can only have moved (its transform) or been enabled or disabled (it says so, `changed`);
  // one that did neither is as last seen.
  std::uint64_t arrangementSeen = ~0ull, destructionsSeen = ~0ull, editsSeen = ~0ull;
  bool rosterChanged = true;
  /// The live colliders by the root of their hierarchy, made by a walk of them all and kept
  /// while the scene's arrangement stays the same; a group's colliders need a look only when
  /// something under its root changed since `lookedAt` (the change clock before they were last
  /// looked at). Colliders switched on or off since the last sync wait in `switched`.
  struct RootGroup {
    const Transform* root = nullptr;
    std::uint64_t lookedAt = 0;
    std::vector<ColliderEntry*> entries;  // in registration order
  };
  std::vector<RootGroup> rootGroups;
  bool rootGroupsReady = false;
  std::vector<ColliderEntry*> switched;
  std::vector<ColliderEntry*> due;  // the colliders a sync looks at, in registration order
  void MakeRootGroups(std::uint64_t lookedAt);
  // Query batches open (Physics::QueryBatch), and whether the world was brought up to date
  // within them.
  int queryBatches = 0;
  bool syncedInBatch = false;
  /// Sync, but once only within a query batch.
  void SyncForQuery() {
    if (queryBatches > 0 && syncedInBatch) return;
    Sync(false);
    syncedInBatch = queryBatches > 0;
  }
};

/// The Bullet object's user index says what its user pointer is.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

}  // namespace kel
