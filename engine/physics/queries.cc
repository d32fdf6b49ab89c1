// Ray casts: the engine's query, which looks past a collider the ray starts inside, and the
// raycast vehicle's wheel rays, which see only colliders that take part in collisions.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btSubSimplexConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_internal.h"

namespace kel {

namespace {

// The collider a ray result stands for (a compound's child by its index).
ColliderEntry* HitCollider(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderEntry*>(o->getUserPointer());
  auto* b = static_cast<BodyEntry*>(o->getUserPointer());
  int index = info ? info->m_triangleIndex : 0;
  if (index < 0 || index >= static_cast<int>(b->children.size())) return nullptr;
  return b->children[static_cast<std::size_t>(index)];
}

btTransform ShapeWorldTransform(const ColliderEntry& e) {
  if (e.object) return e.object->getWorldTransform();
  const btTransform& body = e.body->body->getWorldTransform();
  return body * e.body->compound->getChildTransform(e.childIndex);
}

// Whether a point lies inside a collider's (convex) shape. Triangle meshes have no inside.
bool Contains(const ColliderEntry& e, const btVector3& pointWS) {
  const btCollisionShape* shape = e.shape.get();
  btTransform wt = ShapeWorldTransform(e);
  btVector3 p = wt.invXform(pointWS);
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      return std::fabs(p.x()) < h.x() && std::fabs(p.y()) < h.y() && std::fabs(p.z()) < h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
      return p.length2() < r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCapsuleShape*>(shape);
      int axis = c->getUpAxis();
      btVector3 q = p;
      q[axis] = std::clamp(p[axis], -c->getHalfHeight(), c->getHalfHeight());
      return (p - q).length2() < c->getRadius() * c->getRadius();
    }
    case CONVEX_HULL_SHAPE_PROXYTYPE: {
      btGjkEpaSolver2::sResults results;
      btScalar d = btGjkEpaSolver2::SignedDistance(pointWS, 0.f, static_cast<const btConvexShape*>(shape), wt, results);
      return d < 0.f;
    }
    default:
      return false;
  }
}

struct EngineRayCallback final : btCollisionWorld::RayResultCallback {
  btVector3 from;
  std::uint32_t layerMask;
  QueryTriggers triggers;
  ColliderEntry* hit = nullptr;
  btVector3 normal;

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ColliderEntry* e = HitCollider(r.m_collisionObject, r.m_localShapeInfo);
    if (!e || !e->shape || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    if (!((layerMask >> std::clamp(e->layerSeen, 0, 31)) & 1u)) return m_closestHitFraction;
    if (e->triggerSeen && triggers == QueryTriggers::Ignore) return m_closestHitFraction;
    if (Contains(*e, from)) return m_closestHitFraction;
    hit = e;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return m_closestHitFraction;
  }
};

// Wheel rays: the closest collider that takes part in collisions, never the chassis itself and
// never a trigger lying on the road (Bullet's own caster would take the trigger and then drop
// the hit, so the wheel would lose the ground).
struct WheelRayCallback final : btCollisionWorld::ClosestRayResultCallback {
  const btCollisionObject* chassis;
  WheelRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : ClosestRayResultCallback(from, to), chassis(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == chassis || !o->hasContactResponse()) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
};

// The point a ray is cast as: Bullet's own ray test casts a sphere of no radius, whose support
// point is the origin for any direction; this one says so without working out a direction.
class RayPoint final : public btSphereShape {
 public:
  RayPoint() : btSphereShape(0.f) { setMargin(0.f); }
  btVector3 localGetSupportingVertex(const btVector3&) const override { return {0.f, 0.f, 0.f}; }
};

// The broadphase's walk along a wheel ray, as Bullet's own ray test walks it, with the same
// casts against what it meets: a convex shape by the subsimplex cast of the ray's point (as
// Bullet casts it, without the casters it does not use), anything else by Bullet's own test.
struct WheelRayWalk final : btBroadphaseRayCallback {
  WheelRayCallback& result;
  btTransform fromT, toT;
  RayPoint point;
  WheelRayWalk(WheelRayCallback& r, const btVector3& from, const btVector3& to) : result(r) {
    fromT.setIdentity();
    fromT.setOrigin(from);
    toT.setIdentity();
    toT.setOrigin(to);
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == btScalar(0)) return false;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(o->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    if (!shape->isConvex()) {
      btCollisionWorld::rayTestSingle(fromT, toT, o, shape, o->getWorldTransform(), result);
      return true;
    }
    btConvexCast::CastResult cast;
    cast.m_fraction = result.m_closestHitFraction;
    btVoronoiSimplexSolver simplex;
    btSubsimplexConvexCast caster(&point, static_cast<const btConvexShape*>(shape), &simplex);
    const btTransform& at = o->getWorldTransform();
    if (caster.calcTimeOfImpact(fromT, toT, at, at, cast) && cast.m_normal.length2() > btScalar(0.0001) &&
        cast.m_fraction < result.m_closestHitFraction) {
      cast.m_normal.normalize();
      btCollisionWorld::LocalRayResult hit(o, nullptr, cast.m_normal, cast.m_fraction);
      result.addSingleResult(hit, true);
    }
    return true;
  }
};

// A wheel ray meets the moving tree's leaves by Bullet's own walk, and the fixed tree's from
// the leaves around the vehicle, looked up once and kept while the vehicle stays among them and
// the fixed tree keeps its leaves and shape (none comes, goes or moves): those the ray's box
// test lets through are the ones the walk of the tree would reach (every node's box holds its
// leaves'), taken in the walk's order, so the wheel meets the same colliders in the same order
// as Bullet's ray test would.
class WheelRaycaster final : public btVehicleRaycaster {
 public:
  WheelRaycaster(btDynamicsWorld* world, const btCollisionObject* chassis)
      : world_(world), broadphase_(dynamic_cast<KelBroadphase*>(world->getBroadphase())), chassis_(chassis) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    WheelRayCallback cb(from, to, chassis_);
    WheelRayWalk walk(cb, from, to);
    if (!WalkAround(from, to, walk)) world_->getBroadphase()->rayTest(from, to, walk, btVector3(0, 0, 0), btVector3(0, 0, 0));
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }

 private:
  // How far around a wheel ray the fixed leaves are looked up (a few steps of driving), and how
  // far inside that box a ray must lie to be answered from it.
  static constexpr btScalar kAround = 6.f, kInside = 0.05f;

  static bool Within(const btVector3& lo, const btVector3& hi, const btDbvtVolume& box) {
    const btVector3 &min = box.Mins(), &max = box.Maxs();
    return min.x() <= lo.x() && min.y() <= lo.y() && min.z() <= lo.z() && hi.x() <= max.x() && hi.y() <= max.y() &&
           hi.z() <= max.z();
  }

  struct Visit final : btDbvt::ICollide {
    WheelRayWalk& walk;
    explicit Visit(WheelRayWalk& w) : walk(w) {}
    void Process(const btDbvtNode* leaf) override { walk.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
  };
  // A fixed leaf around: its proxy and its box (which stays while the leaf is in the fixed tree).
  struct Fixed {
    btDbvtProxy* proxy;
    btVector3 bounds[2];
  };
  struct Collect final : btDbvt::ICollide {
    std::vector<Fixed>& out;
    explicit Collect(std::vector<Fixed>& o) : out(o) {}
    void Process(const btDbvtNode* leaf) override {
      out.push_back({static_cast<btDbvtProxy*>(leaf->data), {leaf->volume.Mins(), leaf->volume.Maxs()}});
    }
  };

  // The ray against both trees as Bullet's ray test walks them; false when the fixed leaves
  // around could not be looked up (no KelBroadphase).
  bool WalkAround(const btVector3& from, const btVector3& to, WheelRayWalk& walk) {
    if (!broadphase_) return false;
    KelBroadphase& bp = *broadphase_;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    lo -= btVector3(kInside, kInside, kInside);
    hi += btVector3(kInside, kInside, kInside);
    const btVector3 none(0, 0, 0);
    if (changesSeen_ != bp.fixedChanges || !Within(lo, hi, around_)) {
      changesSeen_ = bp.fixedChanges;
      around_ = btDbvtVolume::FromMM(lo - btVector3(kAround, kAround, kAround), hi + btVector3(kAround, kAround, kAround));
      fixed_.clear();
      Collect collect(fixed_);
      bp.m_sets[btDbvtBroadphase::FIXED_SET].collideTV(bp.m_sets[btDbvtBroadphase::FIXED_SET].m_root, around_, collect);
    }
    Visit visit(walk);
    bp.m_sets[btDbvtBroadphase::DYNAMIC_SET].rayTestInternal(bp.m_sets[btDbvtBroadphase::DYNAMIC_SET].m_root, from, to,
                                                             walk.m_rayDirectionInverse, walk.m_signs, walk.m_lambda_max,
                                                             none, none, stack_, visit);
    // The walk's box test with the walk's bounds (less the ray's zero extents, as it takes them),
    // after a look at whether the leaf's box reaches the ray's at all: most leaves around lie
    // beside a ray a metre long, and a box test cannot find the ray in a box it does not reach
    // (a leaf's box stands a contact margin clear of its shape, so such a shape cannot be hit).
    btVector3 rayLo = from, rayHi = from;
    rayLo.setMin(to);
    rayHi.setMax(to);
    for (Fixed& f : fixed_) {
      if (f.bounds[0].x() > rayHi.x() || f.bounds[0].y() > rayHi.y() || f.bounds[0].z() > rayHi.z() ||
          f.bounds[1].x() < rayLo.x() || f.bounds[1].y() < rayLo.y() || f.bounds[1].z() < rayLo.z())
        continue;
      const btVector3 bounds[2] = {f.bounds[0] - none, f.bounds[1] - none};
      btScalar tmin = 1.f;
      if (btRayAabb2(from, walk.m_rayDirectionInverse, walk.m_signs, bounds, tmin, 0.f, walk.m_lambda_max))
        walk.process(f.proxy);
    }
    return true;
  }

  btDynamicsWorld* world_;
  KelBroadphase* broadphase_;
  const btCollisionObject* chassis_;
  std::uint64_t changesSeen_ = ~0ull;
  btDbvtVolume around_ = btDbvtVolume::FromMM(btVector3(0, 0, 0), btVector3(0, 0, 0));
  std::vector<Fixed> fixed_;
  btAlignedObjectArray<const btDbvtNode*> stack_;
};

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggers triggers) {
  hit = {};
  Vector3 dir = direction.Normalized();
  if (dir == Vector3{} || !(maxDistance > 0.f)) return false;
  impl_->SyncForQuery();
  float length = std::min(maxDistance, 1e6f);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  EngineRayCallback cb;
  cb.from = from;
  cb.layerMask = layerMask;
  cb.triggers = triggers;
  impl_->world->rayTest(from, to, cb);
  if (!cb.hit) return false;
  hit.collider = cb.hit->collider;
  hit.rigidbody = cb.hit->body ? cb.hit->body->rb : nullptr;
  hit.distance = cb.m_closestHitFraction * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = FromBt(cb.normal.normalized());
  return true;
}

// ---------------------------------------------------------------------------------------------
// The vehicle on a body

void PhysicsWorld::Impl::SyncVehicle(BodyEntry& b) {
  RaycastVehicle* v = b.vehicleComponent;
  bool want = v && b.inWorld && !b.rb->isKinematic;
  if (b.vehicle && (!want || v->WheelsChanged())) {
    b.vehicle.reset();
    b.raycaster.reset();
  }
  if (!want) return;
  const bool fresh = !b.vehicle;
  if (fresh) {
    v->TakeWheelsChanged();
    b.raycaster = std::make_unique<WheelRaycaster>(world.get(), b.body.get());
    btRaycastVehicle::btVehicleTuning tuning;
    b.vehicle = std::make_unique<KelVehicle>(tuning, b.body.get(), b.raycaster.get());
    b.vehicle->setCoordinateSystem(0, 1, 2);
    // Wheel connection points are given in the object's frame; the body's is the centre of mass.
    Vector3 com = Vector3::Scale(b.rb->centerOfMass, b.rb->transform().LossyScale());
    for (const RaycastVehicle::Wheel& w : v->Wheels()) {
      const WheelDef& d = w.def;
      tuning.m_suspensionStiffness = d.suspensionStiffness;
      tuning.m_suspensionCompression = d.dampingCompression;
      tuning.m_suspensionDamping = d.dampingRelaxation;
      tuning.m_maxSuspensionTravelCm = d.maxSuspensionTravel * 100.f;
      tuning.m_frictionSlip = d.frictionSlip;
      tuning.m_maxSuspensionForce = d.maxSuspensionForce * std::max(b.rb->mass, 0.001f);
      btWheelInfo& info = b.vehicle->addWheel(ToBt(d.connectionPointLS - com), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                              d.suspensionRestLength, d.radius, tuning, false);
      info.m_rollInfluence = d.rollInfluence;
    }
    for (int i = 0; i < b.vehicle->getNumWheels(); ++i) b.vehicle->updateWheelTransform(i, false);
  }
  // The controls as last written and no wheel driving: the wheels hold them already and
  // nothing wakes the body (most vehicles stand parked).
  if (!v->TakeControlsChanged() && !fresh && !b.driving) return;
  bool wake = false;
  b.driving = false;
  for (int i = 0; i < b.vehicle->getNumWheels(); ++i) {
    const RaycastVehicle::Wheel& w = v->Wheels()[static_cast<std::size_t>(i)];
    btWheelInfo& info = b.vehicle->getWheelInfo(i);
    float steering = w.steeringDeg * mathf::kDeg2Rad;
    if (w.engineForce != 0.f) b.driving = true;
    if (w.engineForce != 0.f || steering != info.m_steering) wake = true;
    info.m_engineForce = w.engineForce;
    info.m_brake = w.brake;
    info.m_steering = steering;
  }
  if (wake && !b.body->isActive()) b.body->activate(true);
}

WheelState RaycastVehicle::GetWheel(int wheel) const {
  WheelState s;
  PhysicsWorld* w = Physics::World();
  if (!w || wheel < 0 || wheel >= WheelCount()) return s;
  auto* rb = GetComponent<Rigidbody>();
  BodyEntry* b = rb ? w->Internals().FindBody(rb) : nullptr;
  if (!b || !b->vehicle || wheel >= b->vehicle->getNumWheels()) return s;
  const btWheelInfo& info = b->vehicle->getWheelInfo(wheel);
  s.grounded = info.m_raycastInfo.m_isInContact;
  s.contactPointWS = FromBt(info.m_raycastInfo.m_contactPointWS);
  s.centerWS = FromBt(info.m_worldTransform.getOrigin());
  s.rotationWS = FromBt(info.m_worldTransform.getRotation());
  s.suspensionLength = info.m_raycastInfo.m_suspensionLength;
  s.skid = info.m_skidInfo;
  float dt = Time::FixedDeltaTime();
  s.spinSpeed = dt > 0.f ? info.m_deltaRotation / dt * mathf::kRad2Deg : 0.f;
  return s;
}

}  // namespace kel
