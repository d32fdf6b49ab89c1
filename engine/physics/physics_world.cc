// The physics world: keeps Bullet in step with the scene's colliders and bodies, steps it at the
// fixed step and writes the bodies' poses back to their transforms.
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics_internal.h"

namespace kel {

namespace {

// Broadphase groups: bodies collide with everything, static pieces with everything but other
// static pieces. Triggers that move (on a body, or moved since they were placed) meet everything,
// so a ramp sensor on a vehicle fires against static colliders; a trigger that stands still meets
// no static piece, as their contact cannot change — testing it every step would cost a level
// whose volumes stand over its ramps most of its frame.
constexpr int kBodyGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kAll = btBroadphaseProxy::AllFilter;

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }


Pose TransformPose(const Transform& t) { return {t.Position(), t.Rotation()}; }

// The world pose of a collider's shape: its object's pose moved by the scaled centre.
Pose ShapePose(const Collider& c, Vector3 scale) {
  const Transform& t = c.transform();
  Quaternion r = t.Rotation();
  return {t.Position() + r * Vector3::Scale(c.center, scale), r};
}

// Makes the Bullet shape of a collider at a given world scale.
void BuildShape(ColliderEntry& e, bool forDynamicBody) {
  const ShapeDesc& d = e.desc;
  const Vector3 s = e.scale;
  e.meshArray.reset();
  switch (d.kind) {
    case ShapeDesc::Kind::Box:
      e.shape = std::make_unique<btBoxShape>(ToBt(Vector3::Scale(Abs(d.size), s) * 0.5f));
      break;
    case ShapeDesc::Kind::Sphere:
      e.shape = std::make_unique<btSphereShape>(std::fabs(d.radius) * std::max({s.x, s.y, s.z}));
      break;
    case ShapeDesc::Kind::Capsule: {
      int axis = std::clamp(static_cast<int>(d.size.z), 0, 2);
      float axisScale = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
      float sideScale = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
      float r = std::fabs(d.size.x) * sideScale;
      float cylinder = std::max(0.f, std::fabs(d.size.y) * axisScale - 2.f * r);
      if (axis == 0)
        e.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 1)
        e.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      else
        e.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      break;
    }
    case ShapeDesc::Kind::ConvexMesh:
    case ShapeDesc::Kind::TriangleMesh: {
      const auto* mesh = static_cast<const MeshData*>(d.mesh);
      bool convex = d.kind == ShapeDesc::Kind::ConvexMesh || forDynamicBody;
      if (d.kind == ShapeDesc::Kind::TriangleMesh && forDynamicBody)
        Log::Warning("PHYSICS: A triangle mesh on the moving body '" + e.collider->Name() +
                     "' is taken as its convex hull");
      e.meshVertices.clear();
      for (Vector3 v : mesh->vertices) e.meshVertices.push_back(ToBt(Vector3::Scale(v, s)));
      if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const btVector3& v : e.meshVertices) hull->addPoint(v, false);
        hull->recalcLocalAabb();
        e.shape = std::move(hull);
        break;
      }
      e.meshIndices = mesh->triangles;
      btIndexedMesh part;
      part.m_numTriangles = static_cast<int>(e.meshIndices.size() / 3);
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(e.meshIndices.data());
      part.m_triangleIndexStride = 3 * sizeof(int);
      part.m_numVertices = static_cast<int>(e.meshVertices.size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(e.meshVertices.data());
      part.m_vertexStride = sizeof(btVector3);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      e.meshArray = std::make_unique<btTriangleIndexVertexArray>();
      e.meshArray->addIndexedMesh(part, PHY_INTEGER);
      e.shape = std::make_unique<btBvhTriangleMeshShape>(e.meshArray.get(), true);
      break;
    }
    case ShapeDesc::Kind::None:
      e.shape.reset();
      break;
  }
}

// A mesh collider with no usable data gets no shape.
bool UsableShape(const ShapeDesc& d) {
  if (d.kind == ShapeDesc::Kind::None) return false;
  if (d.kind == ShapeDesc::Kind::ConvexMesh || d.kind == ShapeDesc::Kind::TriangleMesh) {
    const auto* mesh = static_cast<const MeshData*>(d.mesh);
    if (!mesh || mesh->vertices.empty()) return false;
    if (d.kind == ShapeDesc::Kind::TriangleMesh) {
      if (mesh->triangles.empty() || mesh->triangles.size() % 3 != 0) return false;
      for (int i : mesh->triangles)
        if (i < 0 || i >= static_cast<int>(mesh->vertices.size())) return false;
    }
  }
  return true;
}

// Keeps out pairs on ignored layer pairs, a body's parts against each other, and two triggers
// that have no body between them.
struct PairFilter final : btOverlapFilterCallback {
  const PhysicsWorld::Impl* impl;
  explicit PairFilter(const PhysicsWorld::Impl* i) : impl(i) {}

  static BodyEntry* OwnerOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject) return static_cast<BodyEntry*>(o->getUserPointer());
    return static_cast<ColliderEntry*>(o->getUserPointer())->body;
  }
  static int LayerOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject) return static_cast<BodyEntry*>(o->getUserPointer())->rb->gameObject().Layer();
    return static_cast<ColliderEntry*>(o->getUserPointer())->layerSeen;
  }
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    BodyEntry* b0 = OwnerOf(o0);
    BodyEntry* b1 = OwnerOf(o1);
    if (b0 && b0 == b1) return false;
    bool t0 = p0->m_collisionFilterGroup == kTriggerGroup, t1 = p1->m_collisionFilterGroup == kTriggerGroup;
    if (t0 && t1 && !b0 && !b1) return false;
    int l0 = std::clamp(LayerOf(o0), 0, 31), l1 = std::clamp(LayerOf(o1), 0, 31);
    return (impl->layerMasks[l0] >> l1) & 1u;
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorldDef d) : def(d) {
  // Pools sized for a level: bodies at rest make no new pairs with the static pieces, so the
  // touching pairs stay in the tens (a stunt level on foot or driving: under ten). Bullet's
  // default of 4096 each is ~4 MiB, all of it touched when the pools are made; beyond a pool,
  // Bullet takes from the heap.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 128;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 128;
  config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<KelBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<KelDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(ToBt(def.gravity));
  world->setForceUpdateAllAabbs(false);  // boxes of awake objects only; the others are kept by Sync
  filter = std::make_unique<PairFilter>(this);
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  // Vehicles act at the start of each step, before gravity and the solver: their suspension
  // impulses and gravity then cancel within the step, so a vehicle at rest reads as still and
  // falls asleep.
  world->setInternalTickCallback(
      [](btDynamicsWorld* w, btScalar dt) {
        auto* self = static_cast<Impl*>(w->getWorldUserInfo());
        for (BodyEntry* b : self->bodyOrder)
          if (b->vehicle) b->vehicle->updateAction(w, dt);
      },
      this, true);
  layerMasks.fill(~0u);
}

PhysicsWorld::Impl::~Impl() {
  for (BodyEntry* b : bodyOrder) {
    PhysicsWorld::EntryOf(*b->rb) = nullptr;
    if (b->inWorld) world->removeRigidBody(b->body.get());
  }
  for (ColliderEntry* e : colliderOrder)
    if (e->object) world->removeCollisionObject(e->object.get());
}

void PhysicsWorld::Impl::Register(Collider& c) {
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  e->transform = &c.transform();
  e->order = nextOrder++;
  rosterChanged = true;
  colliderOrder.push_back(e.get());
  colliders[&c] = std::move(e);
}

void PhysicsWorld::Impl::Unregister(Collider& c) {
  auto it = colliders.find(&c);
  if (it == colliders.end()) return;
  ColliderEntry* e = it->second.get();
  rosterChanged = true;
  RemoveOwnObject(*e);
  if (e->body) e->body->structureDirty = true;
  std::erase(colliderOrder, e);
  std::erase(switched, e);
  rootGroupsReady = false;
  for (BodyEntry* b : bodyOrder) std::erase(b->children, e);
  colliders.erase(it);
}

void PhysicsWorld::Impl::NoteChanged(const Collider& c) {
  if (auto it = colliders.find(&c); it != colliders.end()) {
    it->second->changed = true;
    switched.push_back(it->second.get());
  }
}

void PhysicsWorld::Impl::Register(Rigidbody& rb) {
  auto b = std::make_unique<BodyEntry>();
  b->rb = &rb;
  b->order = nextOrder++;
  PhysicsWorld::EntryOf(rb) = b.get();
  rosterChanged = true;
  bodyOrder.push_back(b.get());
  bodies[&rb] = std::move(b);
  // Colliders already in its subtree now belong to it.
  for (ColliderEntry* e : colliderOrder)
    if (e->collider->transform().IsChildOf(rb.transform()) || &e->collider->gameObject() == &rb.gameObject()) {
      RemoveOwnObject(*e);
      if (e->body) e->body->structureDirty = true;
      e->body = nullptr;
      e->live = false;
    }
}

void PhysicsWorld::Impl::Unregister(Rigidbody& rb) {
  auto it = bodies.find(&rb);
  if (it == bodies.end()) return;
  BodyEntry* b = it->second.get();
  PhysicsWorld::EntryOf(rb) = nullptr;
  rosterChanged = true;
  if (b->inWorld) world->removeRigidBody(b->body.get());
  for (ColliderEntry* e : colliderOrder)
    if (e->body == b) {
      RemoveOwnObject(*e);
      e->body = nullptr;
      e->live = false;
    }
  std::erase(bodyOrder, b);
  bodies.erase(it);
}

void PhysicsWorld::Impl::Register(RaycastVehicle& v) {
  vehicles[&v] = nullptr;
  vehiclesDirty = true;
}

void PhysicsWorld::Impl::Unregister(RaycastVehicle& v) {
  vehicles.erase(&v);
  for (BodyEntry* b : bodyOrder)
    if (b->vehicleComponent == &v) {
      b->vehicle.reset();
      b->raycaster.reset();
      b->vehicleComponent = nullptr;
    }
  vehiclesDirty = true;
}

BodyEntry* PhysicsWorld::Impl::FindBody(const Rigidbody* rb) {
  auto* b = static_cast<BodyEntry*>(PhysicsWorld::EntryOf(*rb));
  return b && b->rb == rb ? b : nullptr;
}

BodyEntry* PhysicsWorld::Impl::EnsureBody(const Rigidbody* rb) {
  BodyEntry* b = FindBody(rb);
  if (b && !b->body && !syncing) Sync();
  return b && b->body ? b : nullptr;
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderEntry& e) {
  if (e.object) world->removeCollisionObject(e.object.get());
  e.object.reset();
}

void PhysicsWorld::Impl::AddOwnObject(ColliderEntry& e) {
  e.object = std::make_unique<btCollisionObject>();
  e.object->setCollisionShape(e.shape.get());
  e.object->setUserPointer(&e);
  e.object->setUserIndex(kColliderObject);
  e.object->setFriction(e.collider->friction);
  e.object->setRestitution(e.collider->bounciness);
  e.poseSeen = ShapePose(*e.collider, e.scale);
  e.object->setWorldTransform(ToBt(e.poseSeen));
  if (e.triggerSeen) {
    // Always awake, so that it is tested against sleeping colliders (and, moving, static ones).
    e.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    e.object->setActivationState(DISABLE_DEACTIVATION);
    e.triggerMoves = e.triggerMoves || e.body;
    world->addCollisionObject(e.object.get(), kTriggerGroup, e.triggerMoves ? kAll : kAll ^ kStaticGroup);
  } else {
    // Asleep, as Bullet keeps its own static bodies: its box is refreshed only when the
    // collider moves (SyncCollider), and it meets only bodies that are awake.
    e.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    e.object->setActivationState(ISLAND_SLEEPING);
    world->addCollisionObject(e.object.get(), kStaticGroup, kAll ^ kStaticGroup);
  }
}

// ---------------------------------------------------------------------------------------------
// Scene -> world

void PhysicsWorld::Impl::Sync(bool withVehicles) {
  syncing = true;
  ++syncs;
  for (BodyEntry* b : bodyOrder) {
    const Rigidbody& rb = *b->rb;
    bool live = rb.gameObject().ActiveInHierarchy() && !rb.IsDestroying() && !rb.gameObject().IsDestroying();
    if (live != b->live) {
      b->live = live;
      b->structureDirty = true;
      rosterChanged = true;
      for (ColliderEntry* e : colliderOrder)
        if (e->body == b) e->live = false, RemoveOwnObject(*e), e->body = nullptr;
    }
    if (rb.mass != b->massSeen || rb.isKinematic != b->kinematicSeen || rb.useGravity != b->gravitySeen ||
        rb.freezeRotation != b->freezeSeen || rb.centerOfMass != b->comSeen) {
      b->structureDirty = true;
      rosterChanged = true;
    }
  }
  // Between changes of the scene's arrangement, destructions and the colliders' settings, only
  // the colliders that moved or were switched on or off need a look; the others are exactly as
  // last seen.
  const bool engine = Engine::HasCurrent();
  const std::uint64_t arrangement = engine ? Engine::Current().Arrangement() : 0;
  const std::uint64_t destructions = engine ? Engine::Current().Destructions() : 0;
  const bool settled = !rosterChanged && arrangement == arrangementSeen && destructions == destructionsSeen &&
                       Collider::EditClock() == editsSeen;
  rosterChanged = false;
  arrangementSeen = arrangement, destructionsSeen = destructions, editsSeen = Collider::EditClock();
  // Most colliders share a few roots (the level's pieces): one look at a root whose hierarchy
  // did not change tells for all of them. A change of arrangement or a destruction may have
  // moved or taken roots, so they are found again then.
  auto moved = [](ColliderEntry& e) {
    if (e.root && !e.root->SubtreeChangedSince(e.syncedAt)) return false;
    const Transform* t = e.transform;
    while (t->Parent()) t = t->Parent();
    e.root = t;
    if (e.transform->ChangedSince(e.syncedAt)) return true;
    e.syncedAt = Transform::ChangeClock();  // as it was then, so it is now
    return false;
  };
  // Settled, only the groups whose root saw a change are looked at, with the colliders switched
  // on or off, in registration order as the walk of them all would take them.
  if (!settled) rootGroupsReady = false;
  const std::uint64_t lookedAt = Transform::ChangeClock();
  if (rootGroupsReady) {
    due.assign(switched.begin(), switched.end());
    for (RootGroup& g : rootGroups)
      if (g.root->SubtreeChangedSince(g.lookedAt)) {
        due.insert(due.end(), g.entries.begin(), g.entries.end());
        g.lookedAt = lookedAt;
      }
    if (due.size() > 1) {
      std::sort(due.begin(), due.end(), [](const ColliderEntry* a, const ColliderEntry* b) { return a->order < b->order; });
      due.erase(std::unique(due.begin(), due.end()), due.end());
    }
    for (ColliderEntry* e : due) {
      if (e->changed || (e->live && moved(*e))) SyncCollider(*e);
      e->changed = false;
    }
    // One switched on joins its group by the next walk of them all.
    if (!switched.empty()) rootGroupsReady = false;
  } else {
    for (ColliderEntry* e : colliderOrder) {
      if (!settled) e->root = nullptr;
      if (!settled || e->changed || (e->live && moved(*e))) SyncCollider(*e);
      e->changed = false;
    }
    MakeRootGroups(lookedAt);
  }
  switched.clear();
  for (BodyEntry* b : bodyOrder) {
    if (b->structureDirty) RebuildBody(*b);
    if (b->inWorld) SyncBody(*b);
  }
  if (!withVehicles) {
    syncing = false;
    return;
  }
  if (vehiclesDirty) {
    for (auto& [component, owner] : vehicles) {
      (void)owner;
      if (auto* rb = component->GetComponent<Rigidbody>())
        if (BodyEntry* b = FindBody(rb)) b->vehicleComponent = const_cast<RaycastVehicle*>(component);
    }
    vehiclesDirty = false;
  }
  for (BodyEntry* b : bodyOrder) SyncVehicle(*b);
  syncing = false;
}

void PhysicsWorld::Impl::MakeRootGroups(std::uint64_t lookedAt) {
  // Every collider was just looked at: each live one is as its transform was at `lookedAt`
  // unless something under its root changed since. One that is not live waits to be switched on.
  rootGroups.clear();
  std::unordered_map<const Transform*, std::size_t> index;
  for (ColliderEntry* e : colliderOrder) {
    if (!e->live) continue;
    if (!e->root) {
      const Transform* t = e->transform;
      while (t->Parent()) t = t->Parent();
      e->root = t;
    }
    auto [it, added] = index.try_emplace(e->root, rootGroups.size());
    if (added) rootGroups.push_back({.root = e->root, .lookedAt = lookedAt, .entries = {}});
    rootGroups[it->second].entries.push_back(e);
  }
  rootGroupsReady = true;
}

void PhysicsWorld::Impl::SyncCollider(ColliderEntry& e) {
  Collider& c = *e.collider;
  GameObject& go = c.gameObject();
  bool live = c.IsActiveAndEnabled() && !c.IsDestroying() && !go.IsDestroying();
  if (!live) {
    if (e.live) {
      RemoveOwnObject(e);
      if (e.body) e.body->structureDirty = true;
      e.body = nullptr;
      e.live = false;
    }
    return;
  }
  ShapeDesc desc = c.Shape();
  bool same = e.live && desc == e.desc && c.isTrigger == e.triggerSeen && go.Layer() == e.layerSeen;
  // Most colliders stand still: nothing up their hierarchy changed, so their pose and scale
  // are as last seen and need no working out.
  bool placed = same && c.center == e.centerSeen && !c.transform().ChangedSince(e.syncedAt);
  e.syncedAt = Transform::ChangeClock();
  if (placed) return;
  e.centerSeen = c.center;
  Vector3 scale = Abs(c.transform().LossyScale());
  Transform* parent = c.transform().Parent();
  if (same && scale == e.scale && parent == e.parentSeen) {
    if (e.object) {
      Pose p = ShapePose(c, scale);
      if (!(p == e.poseSeen)) {
        e.poseSeen = p;
        e.object->setWorldTransform(ToBt(p));
        world->updateSingleAabb(e.object.get());
        if (e.triggerSeen && !e.triggerMoves) {
          // A trigger on the move from now on: it meets static colliders too.
          e.triggerMoves = true;
          world->removeCollisionObject(e.object.get());
          world->addCollisionObject(e.object.get(), kTriggerGroup, kAll);
        }
      }
    }
    return;
  }
  // Something about it changed: take it out and put it back as it is now.
  RemoveOwnObject(e);
  if (e.body) e.body->structureDirty = true;
  e.body = nullptr;
  e.live = true;
  e.desc = desc;
  e.scale = scale;
  e.parentSeen = parent;
  e.triggerSeen = c.isTrigger;
  e.layerSeen = go.Layer();
  e.childIndex = -1;
  if (!UsableShape(desc)) {
    Log::Warning("PHYSICS: The collider on '" + c.Name() + "' has no usable shape and is left out");
    e.shape.reset();
    return;
  }
  BodyEntry* owner = nullptr;
  if (Rigidbody* rb = go.GetComponentInParent<Rigidbody>())
    if (BodyEntry* b = FindBody(rb); b && b->live) owner = b;
  e.body = owner;
  BuildShape(e, owner && !c.isTrigger && !owner->rb->isKinematic);
  if (owner && !c.isTrigger)
    owner->structureDirty = true;
  else
    AddOwnObject(e);
}

void PhysicsWorld::Impl::RebuildBody(BodyEntry& b) {
  b.structureDirty = false;
  Rigidbody& rb = *b.rb;
  btVector3 linear(0, 0, 0), angular(0, 0, 0);
  bool hadBody = b.body != nullptr;
  bool wasSleeping = hadBody && b.inWorld && !b.body->isActive();
  if (hadBody) {
    linear = b.body->getLinearVelocity();
    angular = b.body->getAngularVelocity();
  }
  if (b.inWorld) world->removeRigidBody(b.body.get());
  b.inWorld = false;
  b.children.clear();
  if (!b.live) return;
  for (ColliderEntry* e : colliderOrder)
    if (e->body == &b && e->live && !e->triggerSeen && e->shape) b.children.push_back(e);

  b.massSeen = rb.mass;
  b.kinematicSeen = rb.isKinematic;
  b.gravitySeen = rb.useGravity;
  b.freezeSeen = rb.freezeRotation;
  b.comSeen = rb.centerOfMass;

  // The body's frame is its centre of mass; the children sit relative to it.
  const Transform& t = rb.transform();
  Pose objectPose = TransformPose(t);
  Vector3 bodyScale = Abs(t.LossyScale());
  Vector3 comWS = objectPose.rotation * Vector3::Scale(rb.centerOfMass, bodyScale);
  Pose bodyPose{objectPose.position + comWS, objectPose.rotation};
  Quaternion inv = bodyPose.rotation.Inverse();
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  for (std::size_t i = 0; i < b.children.size(); ++i) {
    ColliderEntry* e = b.children[i];
    Pose p = ShapePose(*e->collider, e->scale);
    Pose local{inv * (p.position - bodyPose.position), (inv * p.rotation).Normalized()};
    compound->addChildShape(ToBt(local), e->shape.get());
    e->childIndex = static_cast<int>(i);
  }
  float mass = rb.isKinematic ? 0.f : std::max(rb.mass, 0.001f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0.f && !b.children.empty()) compound->calculateLocalInertia(mass, inertia);
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyObject);
  } else {
    b.body->setCollisionShape(compound.get());
    b.body->setMassProps(mass, inertia);
    b.body->updateInertiaTensor();
  }
  b.compound = std::move(compound);
  if (!b.children.empty()) {
    b.body->setFriction(b.children.front()->collider->friction);
    b.body->setRestitution(b.children.front()->collider->bounciness);
  }
  b.body->setDamping(std::clamp(rb.drag, 0.f, 1.f), std::clamp(rb.angularDrag, 0.f, 1.f));
  b.body->setSleepingThresholds(rb.sleepLinearSpeed, rb.sleepAngularSpeed * mathf::kDeg2Rad);
  b.body->setAngularFactor(rb.freezeRotation ? btVector3(0, 1, 0) : btVector3(1, 1, 1));
  int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (rb.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.body->setCollisionFlags(flags);
  if (hadBody) {
    b.body->setLinearVelocity(linear);
    b.body->setAngularVelocity(angular);
  }
  b.body->setWorldTransform(ToBt(bodyPose));
  b.body->setInterpolationWorldTransform(ToBt(bodyPose));
  b.prev = b.cur = b.displayed = bodyPose;
  b.written = objectPose;
  b.hasWritten = true;
  b.syncedAt = Transform::ChangeClock();
  if (b.children.empty()) return;  // nothing to collide with: it stays out of the world
  world->addRigidBody(b.body.get(), kBodyGroup, kAll);
  if (!rb.useGravity) b.body->setGravity(btVector3(0, 0, 0));
  if (rb.isKinematic) {
    b.body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    b.body->forceActivationState(wasSleeping ? ISLAND_SLEEPING : ACTIVE_TAG);
    b.body->setDeactivationTime(0);
  }
  b.inWorld = true;
}

void PhysicsWorld::Impl::SyncBody(BodyEntry& b) {
  Rigidbody& rb = *b.rb;
  // A transform that no one touched since it matched the body's pose still does.
  bool untouched = !rb.transform().ChangedSince(b.syncedAt);
  Pose now = untouched ? b.written : TransformPose(rb.transform());
  b.syncedAt = Transform::ChangeClock();
  if (now == b.written) {
    if (rb.isKinematic && !b.body->getLinearVelocity().isZero()) b.body->setLinearVelocity(btVector3(0, 0, 0));
    return;
  }
  // Game code placed the object: the body goes there (kinematic bodies follow every move).
  Vector3 comWS = now.rotation * Vector3::Scale(rb.centerOfMass, Abs(rb.transform().LossyScale()));
  Pose bodyPose{now.position + comWS, now.rotation};
  if (rb.isKinematic) {
    float dt = Time::FixedDeltaTime();
    b.body->setLinearVelocity(ToBt((bodyPose.position - b.cur.position) / dt));
  } else {
    b.body->activate(true);
  }
  b.body->setWorldTransform(ToBt(bodyPose));
  b.body->setInterpolationWorldTransform(ToBt(bodyPose));
  world->updateSingleAabb(b.body.get());
  b.prev = b.cur = b.displayed = bodyPose;
  b.written = now;
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::Impl::Step(float dt) {
  Sync();
  for (BodyEntry* b : bodyOrder)
    if (b->inWorld) b->preStepVelocity = FromBt(b->body->getLinearVelocity());
  // One internal step of exactly dt: no sub-stepping or Bullet-side interpolation.
  world->stepSimulation(dt, 0, dt);
  WriteTransforms();
  CollectContacts();
  Dispatch();
}

void PhysicsWorld::Impl::WriteTransforms() {
  for (BodyEntry* b : bodyOrder) {
    if (!b->inWorld || b->rb->isKinematic) continue;
    b->prev = b->cur;
    b->cur = FromBt(b->body->getWorldTransform());
    if (b->rb->interpolate) continue;  // placed once a frame by Interpolate
    if (b->cur == b->displayed) continue;  // asleep or at rest: the transform stays exactly
    Rigidbody& rb = *b->rb;
    Transform& t = rb.transform();
    Vector3 comWS = b->cur.rotation * Vector3::Scale(rb.centerOfMass, Abs(t.LossyScale()));
    t.SetPositionAndRotation(b->cur.position - comWS, b->cur.rotation);
    b->written = TransformPose(t);
    b->displayed = b->cur;
  }
}

void PhysicsWorld::Impl::Interpolate(float fraction) {
  fraction = std::clamp(fraction, 0.f, 1.f);
  for (BodyEntry* b : bodyOrder) {
    if (!b->inWorld || b->rb->isKinematic || !b->rb->interpolate) continue;
    Pose show = b->cur;
    if (!(b->prev == b->cur))
      show = {Vector3::Lerp(b->prev.position, b->cur.position, fraction),
              Quaternion::Slerp(b->prev.rotation, b->cur.rotation, fraction)};
    if (show == b->displayed) continue;  // at rest the transform is left exactly as it is
    Rigidbody& rb = *b->rb;
    Transform& t = rb.transform();
    // Game code placed the object since the last step: the next step takes it there, so a
    // frame without a step must not put it back.
    if (!(TransformPose(t) == b->written)) continue;
    Vector3 comWS = show.rotation * Vector3::Scale(rb.centerOfMass, Abs(t.LossyScale()));
    t.SetPositionAndRotation(show.position - comWS, show.rotation);
    b->written = TransformPose(t);
    b->displayed = show;
  }
}

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld(PhysicsWorldDef def) : impl_(std::make_unique<Impl>(def)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
  if (auto* w = engine.GetSystem<PhysicsWorld>()) return *w;
  return engine.AddSystem(std::make_unique<PhysicsWorld>());
}

void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }
void PhysicsWorld::PreUpdate(const FrameTime& frame) { impl_->Interpolate(frame.fixedStepFraction); }

Vector3 PhysicsWorld::Gravity() const { return FromBt(impl_->world->getGravity()); }
void PhysicsWorld::SetGravity(Vector3 gravity) {
  impl_->world->setGravity(ToBt(gravity));
  for (BodyEntry* b : impl_->bodyOrder)
    if (b->inWorld && !b->rb->useGravity) b->body->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    Log::Error("PHYSICS: Layers are 0 to 31");
    return;
  }
  auto set = [&](int a, int b) {
    if (ignore)
      impl_->layerMasks[a] &= ~(1u << b);
    else
      impl_->layerMasks[a] |= 1u << b;
  };
  set(layerA, layerB);
  set(layerB, layerA);
}

int PhysicsWorld::CollisionObjectCount() const {
  impl_->Sync();
  return impl_->world->getNumCollisionObjects();
}

long long PhysicsWorld::SyncCount() const { return impl_->syncs; }

Physics::QueryBatch::QueryBatch() : world_(Physics::World()) {
  if (world_) ++world_->Internals().queryBatches;
}

Physics::QueryBatch::~QueryBatch() {
  if (!world_) return;
  PhysicsWorld::Impl& w = world_->Internals();
  if (--w.queryBatches == 0) w.syncedInBatch = false;
}

}  // namespace kel
