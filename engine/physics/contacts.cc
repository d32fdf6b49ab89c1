// Contacts after a step: which collider pairs began or stopped touching, and the trigger and
// collision callbacks that follow.
#include <algorithm>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"

namespace kel {

namespace {

bool Less(ObjectId a, ObjectId b) { return std::tie(a.index, a.generation) < std::tie(b.index, b.generation); }

// The collider a manifold's object stands for; for a compound body, its child `index`.
ColliderEntry* ColliderOf(const btCollisionObject* o, int index) {
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderEntry*>(o->getUserPointer());
  auto* b = static_cast<BodyEntry*>(o->getUserPointer());
  if (b->children.empty()) return nullptr;
  if (index < 0 || index >= static_cast<int>(b->children.size())) index = 0;
  return b->children[static_cast<std::size_t>(index)];
}

Vector3 PreStepVelocity(const ColliderEntry& e) { return e.body ? e.body->preStepVelocity : Vector3{}; }

// A touch begins below zero separation and lasts while Bullet keeps the contact (it drops
// points a little way apart), so resting contacts do not flicker.
constexpr float kTouchSeparation = 0.f;

struct Found {
  PhysicsWorld::Impl::PairKey key;
  ColliderEntry* a;
  ColliderEntry* b;
  bool trigger;
  bool touchingNow;
  std::vector<ContactPoint> contactsOfA;  // normals pointing towards a
};

}  // namespace

void PhysicsWorld::Impl::CollectContacts() {
  std::vector<Found> found;
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const btManifoldPoint& first = m->getContactPoint(0);
    ColliderEntry* c0 = ColliderOf(o0, first.m_index0);
    ColliderEntry* c1 = ColliderOf(o1, first.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    Found f;
    f.trigger = c0->triggerSeen || c1->triggerSeen;
    f.touchingNow = false;
    bool swap = Less(c1->collider->Id(), c0->collider->Id());
    f.a = swap ? c1 : c0;
    f.b = swap ? c0 : c1;
    f.key = {f.a->collider->Id(), f.b->collider->Id()};
    for (int p = 0; p < n; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.getDistance() < kTouchSeparation) f.touchingNow = true;
      // Bullet's normal is on body 1, pointing towards body 0.
      Vector3 normal = FromBt(pt.m_normalWorldOnB);
      Vector3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
      f.contactsOfA.push_back({point, swap ? -normal : normal, pt.getDistance()});
    }
    found.push_back(std::move(f));
  }

  auto byKey = [](const auto& x, const auto& y) {
    return Less(x.key.a, y.key.a) || (x.key.a == y.key.a && Less(x.key.b, y.key.b));
  };
  std::stable_sort(found.begin(), found.end(), byKey);
  std::vector<TouchingPair> now;
  std::size_t prevIndex = 0;
  for (std::size_t i = 0; i < found.size();) {
    // Merge manifolds of the same collider pair.
    std::size_t j = i + 1;
    bool touchNow = found[i].touchingNow;
    for (; j < found.size() && found[j].key == found[i].key; ++j) {
      touchNow = touchNow || found[j].touchingNow;
      found[i].contactsOfA.insert(found[i].contactsOfA.end(), found[j].contactsOfA.begin(), found[j].contactsOfA.end());
    }
    const Found& f = found[i];
    while (prevIndex < touching.size() && byKey(touching[prevIndex], f)) ++prevIndex;
    bool wasTouching = prevIndex < touching.size() && touching[prevIndex].key == f.key;
    if (wasTouching || touchNow) now.push_back({f.key, f.trigger});
    if (!wasTouching && touchNow) {
      Ref<Collider> a(f.a->collider), b(f.b->collider);
      Ref<Rigidbody> ra(f.a->body ? f.a->body->rb : nullptr), rbB(f.b->body ? f.b->body->rb : nullptr);
      if (f.trigger) {
        events.push_back({PendingEvent::Kind::TriggerEnter, a, b, ra, {}});
        events.push_back({PendingEvent::Kind::TriggerEnter, b, a, rbB, {}});
      } else {
        Vector3 va = PreStepVelocity(*f.a), vb = PreStepVelocity(*f.b);
        Collision ca{b, rbB, a, va - vb, f.contactsOfA};
        Collision cb{a, ra, b, vb - va, f.contactsOfA};
        for (ContactPoint& p : cb.contacts) p.normal = -p.normal;
        events.push_back({PendingEvent::Kind::CollisionEnter, a, b, ra, std::move(ca)});
        events.push_back({PendingEvent::Kind::CollisionEnter, b, a, rbB, std::move(cb)});
      }
    }
    i = j;
  }
  // Trigger pairs that were touching and are no longer: exits, while both colliders are still
  // in play (a collider that is switched off or destroyed leaves without an exit).
  std::size_t k = 0;
  for (const TouchingPair& old : touching) {
    while (k < now.size() && byKey(now[k], old)) ++k;
    if (k < now.size() && now[k].key == old.key) continue;
    if (!old.trigger) continue;
    auto* a = static_cast<Collider*>(Object::Lookup(old.key.a));
    auto* b = static_cast<Collider*>(Object::Lookup(old.key.b));
    if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
    events.push_back({PendingEvent::Kind::TriggerExit, Ref<Collider>(a), Ref<Collider>(b),
                      Ref<Rigidbody>(a->attachedRigidbody()), {}});
    events.push_back({PendingEvent::Kind::TriggerExit, Ref<Collider>(b), Ref<Collider>(a),
                      Ref<Rigidbody>(b->attachedRigidbody()), {}});
  }
  touching = std::move(now);
}

void PhysicsWorld::Impl::Dispatch() {
  std::vector<PendingEvent> batch;
  batch.swap(events);
  for (PendingEvent& ev : batch) {
    Collider* self = ev.self.Get();
    Collider* other = ev.other.Get();
    if (!self || !other || self->gameObject().IsDestroying() || other->gameObject().IsDestroying()) continue;
    // The collider's own object, then the object carrying its body when that is another one.
    GameObject* targets[2] = {&self->gameObject(), nullptr};
    if (Rigidbody* rb = ev.selfBody.Get(); rb && &rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
    for (GameObject* go : targets) {
      if (!go) continue;
      for (Behaviour* b : go->GetComponents<Behaviour>()) {
        if (!b->IsActiveAndEnabled() || b->IsDestroying()) continue;
        switch (ev.kind) {
          case PendingEvent::Kind::TriggerEnter: b->OnTriggerEnter(*other); break;
          case PendingEvent::Kind::TriggerExit: b->OnTriggerExit(*other); break;
          case PendingEvent::Kind::CollisionEnter: b->OnCollisionEnter(ev.collision); break;
        }
        if (!ev.other.Get()) break;
      }
    }
  }
}

}  // namespace kel
