// The tween runner: per-channel ownership between tweens of one object, additive punches,
// delays, loops and completion, stepped on scaled or real time.
#include "engine/tween/tween.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace kel {
namespace {

using Kind = TweenKind;

// Channel bits: position x y z, rotation x y z, scale x y z, alpha.
constexpr int kPositionBit = 0, kRotationBit = 3, kScaleBit = 6, kAlphaBit = 9;

float Get(Vector3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
void Set(Vector3& v, int axis, float value) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value; }

// Exact at both ends: a*(1-t) + b*t gives a at 0 and b at 1.
float Mix(float a, float b, float t) { return a * (1 - t) + b * t; }

// The shortest signed turn between two angles in degrees, from -180 to 180. From 350 to 10, fmod
// gives -340 and adding 360 makes it 20; from 10 to 350 it is -20.
float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// The punch's wobble at progress t: a sine of period 0.3 dying away by 2^(-10t), 0 at both ends.
float PunchCurve(float t) {
  // The end has to be cut off by hand: at t = 1 the formula still gives about 0.0008, which would
  // leave the scale slightly off its resting value.
  if (t <= 0 || t >= 1) return 0;
  return std::exp2(-10 * t) * std::sin(t * 2 * mathf::kPi / 0.3f);
}

// The generation goes into the key as well as the index, so two ids that share an index but differ
// in generation get separate punch layers.
std::uint64_t KeyOf(ObjectId id) { return std::uint64_t{id.generation} << 32 | id.index; }

}  // namespace

// One tween. It waits with `started` false and no channels, runs once `Start` has claimed its
// channels, and ends by being marked `dead`; `FinishStep` then removes it.
struct TweenSystem::Entry {
  int id = 0;
  Kind kind = Kind::Value;
  Space space = Space::World;
  std::uint8_t axes = 0;        // bit i: axis i is set
  std::uint16_t channels = 0;   // channels held, once started
  // The channel bit of the tween's first axis. Axis i is bit `baseBit + i`, so the y of a scale is
  // bit 7.
  std::uint8_t baseBit = 0;
  Ref<GameObject> target;
  Ref<Object> part;             // the RectTransform or Graphic tweened, when not the transform
  Vector3 from, to, amount, offset;
  bool fromMode = false, started = false, dead = false;
  // `elapsed` is the time inside the current run, since `Step` takes whole runs off it.
  float duration = 0, delayLeft = 0, elapsed = 0;
  // Runs completed by a looping tween; an odd number means a ping-pong is on its way back.
  int cycles = 0;
  Ease ease = kDefaultEase;
  LoopType loop = LoopType::Once;
  int loops = -1;
  bool realTime = false;
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;
  // A rotation tween's last written Euler angles and the transforms' change clock just after:
  // while the transform stays as written, they are its angles (not worked out of its rotation
  // again, which may give another triple for the same turn).
  Vector3 written;
  // 0 means that no angles have been written yet.
  std::uint64_t writtenAt = 0;
};

// The punches of one object taken together: `base` is the scale without wobble, `sum` the wobble
// of this step, and `written` the total last set on the transform. If the transform no longer
// holds `written`, something else has set the scale. A layer lasts while a punch keeps it `live`.
struct TweenSystem::PunchLayer {
  Ref<GameObject> target;
  Vector3 base, written;
  Vector3 sum;
  bool live = false;
};

// Defined here because the vectors of `Entry` and `PunchLayer` need the complete types, which the
// header only declares.
TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<TweenSystem>() : nullptr;
}

// A default handle has id 0, which no tween gets because ids start at 1.
bool Tween::IsActive() const {
  TweenSystem* s = TweenSystem::Current();
  return id_ && s && s->IsActive(id_);
}

void Tween::Kill() {
  if (TweenSystem* s = TweenSystem::Current()) s->Kill(id_);
}

// ---------------------------------------------------------------------------------------------
// Reading and writing what a tween drives

Vector3 TweenSystem::Read(const Entry& e) const {
  GameObject* go = e.target.Get();
  if (!go) return {};
  Transform& t = go->transform();
  switch (e.kind) {
    case Kind::Position: return e.space == Space::World ? t.Position() : t.LocalPosition();
    case Kind::Rotation: return e.space == Space::World ? t.EulerAngles() : t.LocalEulerAngles();
    case Kind::Scale:
    case Kind::Punch: return t.LocalScale();
    case Kind::Anchored: {
      auto* rt = static_cast<RectTransform*>(e.part.Get());
      Vector2 p = rt ? rt->AnchoredPosition() : Vector2{};
      return {p.x, p.y, 0};
    }
    case Kind::Alpha: {
      auto* g = static_cast<Graphic*>(e.part.Get());
      return {g ? g->color.a : 0.f, 0, 0};
    }
    case Kind::Value: return e.from;
  }
  return {};
}

// Applies progress `t`, before easing, to the target. A punch just stores its offset for `Advance`
// to add up later. Other transform, anchored and alpha tweens replace the axes whose channels they
// still hold and put back the rest as read.
void TweenSystem::Write(Entry& e, float t) {
  GameObject* go = e.target.Get();
  if (!go) return;
  if (e.kind == Kind::Punch) {
    e.offset = e.amount * PunchCurve(t);
    return;
  }
  float eased = Evaluate(e.ease, t);
  if (e.kind == Kind::Value) {
    // This runs while `entries_` is being walked, so a tween created by the callback has to go to
    // `pending_`.
    if (e.onUpdate) e.onUpdate(Mix(e.from.x, e.to.x, eased));
    return;
  }
  // A transform tween on all three axes sets every one of them: the current value (for a
  // rotation, Euler angles worked out of the quaternion) is not needed.
  const bool allAxes = (e.kind == Kind::Position || e.kind == Kind::Rotation || e.kind == Kind::Scale) &&
                       ((e.channels >> e.baseBit) & 7u) == 7u;
  Transform& tr = go->transform();
  const bool asWritten = e.kind == Kind::Rotation && e.writtenAt != 0 &&
                         !(e.space == Space::World ? tr.ChangedSince(e.writtenAt) : tr.ChangedItselfSince(e.writtenAt));
  Vector3 v = allAxes ? Vector3{} : asWritten ? e.written : Read(e);
  for (int axis = 0; axis < 3; ++axis)
    if (e.channels & (1u << (e.baseBit + axis))) Set(v, axis, Mix(Get(e.from, axis), Get(e.to, axis), eased));
  switch (e.kind) {
    case Kind::Position: e.space == Space::World ? tr.SetPosition(v) : tr.SetLocalPosition(v); break;
    case Kind::Rotation:
      e.space == Space::World ? tr.SetEulerAngles(v) : tr.SetLocalEulerAngles(v);
      e.written = v;
      e.writtenAt = Transform::ChangeClock();
      break;
    case Kind::Scale: tr.SetLocalScale(v); break;
    case Kind::Anchored:
      if (auto* rt = static_cast<RectTransform*>(e.part.Get())) rt->SetAnchoredPosition({v.x, v.y});
      break;
    case Kind::Alpha:
      if (auto* g = static_cast<Graphic*>(e.part.Get())) g->color.a = v.x;
      break;
    default: break;
  }
}

// The value an axis is heading for or resting at, used as the end of a from-tween. If a running
// tween is taking the scale to 1 and it is now 0.4, the answer is 1. Without such a tween, a
// punched scale gives the layer's base, so the wobble is not taken for the resting scale. The kind
// is compared too because anchored and position tweens share channel bits.
float TweenSystem::OwnValue(const Entry& e, int axis, float current) const {
  std::uint16_t bit = static_cast<std::uint16_t>(1u << (e.baseBit + axis));
  for (const auto* list : {&entries_, &pending_})
    for (const Entry& o : *list)
      if (!o.dead && o.started && (o.channels & bit) && o.target == e.target && o.kind == e.kind) return Get(o.to, axis);
  if (e.kind == Kind::Scale)
    for (const PunchLayer& l : layers_)
      if (l.target == e.target) return Get(l.base, axis);
  return current;
}

// ---------------------------------------------------------------------------------------------
// Creating

Tween TweenSystem::Add(Entry e) {
  e.id = nextId_++;
  // A zero duration makes `Step` finish the tween as soon as its delay is over. NaN needs its own
  // test because it compares false with everything.
  if (e.duration < 0 || std::isnan(e.duration)) e.duration = 0;
  if (e.delayLeft < 0 || std::isnan(e.delayLeft)) e.delayLeft = 0;
  if (e.fromMode) {
    // From-tweens show their start value at once and head back to the object's own value.
    Vector3 current = Read(e);
    for (int axis = 0; axis < 3; ++axis) {
      if (!(e.axes & (1u << axis))) continue;
      Set(e.to, axis, OwnValue(e, axis, Get(current, axis)));
    }
    // `Write` touches only held channels, and an unstarted tween holds none. It borrows its axes
    // for this one write and gives them back, so that running tweens keep their channels until
    // `Start`.
    std::uint16_t held = e.channels;
    e.channels = static_cast<std::uint16_t>(e.axes << e.baseBit);
    Write(e, 0);
    e.channels = held;
  }
  // Copied first, because the entry is moved away before the handle is made.
  int id = e.id;
  if (e.kind == Kind::Punch) ++punches_;
  (stepping_ ? pending_ : entries_).push_back(std::move(e));
  return Tween(id);
}

namespace {

// Tests whether an axis is given, not its value, so an axis set to 0 still counts. With x and z
// given the mask is 5.
std::uint8_t AxesMask(const Axes& a) { return static_cast<std::uint8_t>((a.x ? 1 : 0) | (a.y ? 2 : 0) | (a.z ? 4 : 0)); }
Vector3 AxesValue(const Axes& a) { return {a.x.value_or(0), a.y.value_or(0), a.z.value_or(0)}; }

}  // namespace

TweenSystem::Entry TweenSystem::Make(TweenKind kind, int baseBit, GameObject& target, float duration, TweenDef& def) {
  Entry e;
  e.kind = kind;
  e.baseBit = static_cast<std::uint8_t>(baseBit);
  e.target = &target;
  e.duration = duration;
  e.delayLeft = def.delay;
  e.ease = def.ease;
  e.loop = def.loop;
  e.loops = def.loops;
  e.realTime = def.realTime;
  e.space = def.space;
  // Moved out, so the caller's `def` no longer holds the callback afterwards.
  e.onComplete = std::move(def.onComplete);
  return e;
}

Tween TweenSystem::AddAxes(TweenKind kind, int baseBit, GameObject& target, const Axes& values, bool fromMode, float duration,
                           TweenDef& def, Object* part) {
  // The given values fill one end of the tween. The other end is filled from the object: `to` in
  // `Add` for a from-tween, `from` in `Start` for a to-tween.
  Entry e = Make(kind, baseBit, target, duration, def);
  e.part = part;
  e.axes = AxesMask(values);
  e.fromMode = fromMode;
  (fromMode ? e.from : e.to) = AxesValue(values);
  return Add(std::move(e));
}

Tween TweenSystem::MoveTo(GameObject& target, Axes to, float duration, TweenDef def) {
  return AddAxes(Kind::Position, kPositionBit, target, to, false, duration, def);
}
Tween TweenSystem::MoveFrom(GameObject& target, Axes from, float duration, TweenDef def) {
  return AddAxes(Kind::Position, kPositionBit, target, from, true, duration, def);
}
Tween TweenSystem::RotateTo(GameObject& target, Axes eulerDeg, float duration, TweenDef def) {
  return AddAxes(Kind::Rotation, kRotationBit, target, eulerDeg, false, duration, def);
}
Tween TweenSystem::ScaleTo(GameObject& target, Axes to, float duration, TweenDef def) {
  return AddAxes(Kind::Scale, kScaleBit, target, to, false, duration, def);
}
Tween TweenSystem::ScaleFrom(GameObject& target, Axes from, float duration, TweenDef def) {
  return AddAxes(Kind::Scale, kScaleBit, target, from, true, duration, def);
}
Tween TweenSystem::AnchoredTo(RectTransform& target, Axes to, float duration, TweenDef def) {
  // An anchored position has no z, and leaving one in would claim the channel of the position's z.
  to.z.reset();
  return AddAxes(Kind::Anchored, kPositionBit, target.gameObject(), to, false, duration, def, &target);
}
Tween TweenSystem::AnchoredFrom(RectTransform& target, Axes from, float duration, TweenDef def) {
  from.z.reset();
  return AddAxes(Kind::Anchored, kPositionBit, target.gameObject(), from, true, duration, def, &target);
}
Tween TweenSystem::AlphaTo(Graphic& target, float alpha, float duration, TweenDef def) {
  // Alpha travels in the x component, so it uses the single channel bit 9.
  return AddAxes(Kind::Alpha, kAlphaBit, target.gameObject(), Axes{.x = alpha}, false, duration, def,
                 &target);
}

Tween TweenSystem::PunchScale(GameObject& target, Vector3 amount, float duration, TweenDef def) {
  // A punch has no axes and so claims no channels; it can run beside a scale tween or another
  // punch without either taking over.
  Entry e = Make(Kind::Punch, kScaleBit, target, duration, def);
  e.amount = amount;
  return Add(std::move(e));
}

Tween TweenSystem::ValueTo(GameObject& owner, float from, float to, float duration, std::function<void(float)> onUpdate,
                           TweenDef def) {
  Entry e = Make(Kind::Value, 0, owner, duration, def);
  e.from.x = from;
  e.to.x = to;
  e.onUpdate = std::move(onUpdate);
  return Add(std::move(e));
}

// ---------------------------------------------------------------------------------------------
// Stepping

void TweenSystem::Start(Entry& e) {
  e.started = true;
  if (e.kind == Kind::Punch || e.kind == Kind::Value) return;
  if (!e.fromMode) {
    e.from = Read(e);
    // Moves the goal to the equivalent angle nearest the start. From 350 to 10 the goal becomes
    // 370, so the mix turns 20 degrees forward instead of 340 back.
    if (e.kind == Kind::Rotation)
      for (int axis = 0; axis < 3; ++axis)
        Set(e.to, axis, Get(e.from, axis) + DeltaAngle(Get(e.from, axis), Get(e.to, axis)));
  }
  e.channels = static_cast<std::uint16_t>(e.axes << e.baseBit);
  // The newest tween to start owns its channels; older ones give them up.
  for (Entry& o : entries_) {
    // Tweens in `pending_` need no look here, as they have not started and hold no channels.
    if (&o == &e || o.dead || !o.started || !(o.channels & e.channels) || !(o.target == e.target)) continue;
    // An older tween on x, y and z that loses y keeps running on x and z. One left with nothing is
    // marked dead, and its `onComplete` is not called.
    o.channels = static_cast<std::uint16_t>(o.channels & ~e.channels);
    if (o.channels == 0) o.dead = true;
  }
}

void TweenSystem::Step(Entry& e, float dt, std::vector<std::function<void()>>& completions) {
  GameObject* go = e.target.Get();
  // A tween ends without completing when its object is gone or being destroyed, or when the rect
  // or graphic it drives no longer exists.
  if (!go || go->IsDestroying() || ((e.kind == Kind::Anchored || e.kind == Kind::Alpha) && !e.part.Get())) {
    e.dead = true;
    return;
  }
  if (!e.started) {
    e.delayLeft -= dt;
    if (e.delayLeft > 0) return;
    // The part of the step beyond the delay counts as running time: with 0.1 s of delay left and a
    // step of 0.25 s, the tween starts 0.15 s in.
    dt = -e.delayLeft;
    e.delayLeft = 0;
    Start(e);
    if (e.dead) return;
  }
  e.elapsed += dt;
  // Settling zero durations here keeps the loop below from subtracting 0 without end and the later
  // division from dividing by 0.
  bool finished = e.duration <= 0;
  bool reversed = false;
  // A long step can cover several runs: with a duration of 1 and 2.5 elapsed, two runs are counted
  // and 0.5 is left.
  while (!finished && e.elapsed >= e.duration) {
    if (e.loop == LoopType::Once) {
      finished = true;
      break;
    }
    ++e.cycles;
    if (e.loops > 0 && e.cycles >= e.loops) {
      finished = true;
      // A ping-pong that ends after an even number of runs stops at its start value: with `loops`
      // 2 it goes there and back.
      reversed = e.loop == LoopType::PingPong && e.cycles % 2 == 0;
      break;
    }
    e.elapsed -= e.duration;
  }
  if (finished) {
    Write(e, reversed ? 0.f : 1.f);
    e.dead = true;
    // Held back until `FinishStep`, so the callback runs after the walk over the entries and can
    // create or kill tweens.
    if (e.onComplete) completions.push_back(std::move(e.onComplete));
    return;
  }
  float t = e.elapsed / e.duration;
  if (e.loop == LoopType::PingPong && e.cycles % 2 == 1) t = 1 - t;
  Write(e, t);
}

void TweenSystem::Update(const FrameTime& frame) { Advance(frame.deltaTime, frame.unscaledDeltaTime); }

// The order matters: take the old wobble off, step the tweens on the plain scale, then add the new
// wobble. Otherwise a to-tween starting on a punched scale would read the wobble as its start
// value.
void TweenSystem::Advance(float scaledSeconds, float realSeconds) {
  // Punch layers first take their wobble off, so the tweens below see (and set) the plain scale.
  for (PunchLayer& l : layers_) {
    GameObject* go = l.target.Get();
    if (!go) continue;
    Vector3 s = go->transform().LocalScale();
    if (s == l.written)
      go->transform().SetLocalScale(l.base);
    else
      l.base = s;  // something else set the scale: that is the new resting scale
  }

  // From here until `FinishStep`, `Add` puts new tweens in `pending_`. Growing `entries_` now
  // could move the entry that `Step` is working on.
  stepping_ = true;
  std::vector<std::function<void()>> completions;
  for (Entry& e : entries_)
    if (!e.dead) Step(e, e.realTime ? realSeconds : scaledSeconds, completions);

  // With no layer and no punch there is no wobble to add, so the layer work is skipped.
  if (layers_.empty() && punches_ == 0) {
    FinishStep(completions);
    return;
  }
  // Rebuilt on every pass because the erase at the end shifts the layers' positions.
  layerIndex_.clear();
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    layers_[i].sum = {};
    layers_[i].live = false;
    layerIndex_[KeyOf(layers_[i].target.Id())] = i;
  }
  for (Entry& e : entries_) {
    if (e.kind != Kind::Punch || e.dead) continue;
    auto it = layerIndex_.find(KeyOf(e.target.Id()));
    if (it == layerIndex_.end()) {
      // The object's first punch: its scale now is the resting scale.
      GameObject* go = e.target.Get();
      if (!go) continue;
      Vector3 s = go->transform().LocalScale();
      layers_.push_back({e.target, s, s, {}, false});
      it = layerIndex_.emplace(KeyOf(e.target.Id()), layers_.size() - 1).first;
    }
    // Taken after the possible `push_back`, which may move the layers.
    PunchLayer& l = layers_[it->second];
    if (!e.dead) {
      // A punch still in its delay keeps the layer but adds nothing. Several running punches on
      // one object add up.
      l.live = true;
      if (e.started) l.sum += e.offset;
    }
  }
  for (PunchLayer& l : layers_) {
    GameObject* go = l.target.Get();
    if (!go) continue;
    // Read again after the tweens have stepped, so a scale tween's new value becomes the base.
    l.base = go->transform().LocalScale();
    l.written = l.base + l.sum;
    go->transform().SetLocalScale(l.written);
  }
  // Layers go after the write above. When the last punch ends, `sum` is zero, so the object is
  // left at exactly `base` before its layer is dropped.
  std::erase_if(layers_, [](const PunchLayer& l) { return !l.live || !l.target; });
  FinishStep(completions);
}

// Ended tweens are removed before the callbacks run, so a callback already sees its own tween as
// inactive. Tweens created in a callback go straight into `entries_`, ahead of the pending ones,
// and all of them are first stepped on the next `Advance`.
void TweenSystem::FinishStep(std::vector<std::function<void()>>& completions) {
  std::erase_if(entries_, [](const Entry& e) { return e.dead; });
  stepping_ = false;
  for (auto& done : completions) done();
  for (Entry& e : pending_) entries_.push_back(std::move(e));
  pending_.clear();
  punches_ = 0;
  // Counted afresh, as punches may have ended or been added during the step.
  for (const Entry& e : entries_) punches_ += e.kind == Kind::Punch ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Handles

bool TweenSystem::IsActive(int id) const {
  for (const auto* list : {&entries_, &pending_})
    for (const Entry& e : *list)
      if (e.id == id) return !e.dead;
  return false;
}

// Only marks the tween, so calling it from a callback in the middle of a step does not disturb the
// walk. A killed punch leaves its last wobble on the object until the next `Advance` takes it off.
void TweenSystem::Kill(int id) {
  for (auto* list : {&entries_, &pending_})
    for (Entry& e : *list)
      if (e.id == id) e.dead = true;
}

// Covers tweens of every kind on the object, including value tweens it owns and ones still in
// their delay.
void TweenSystem::KillTweensOf(const GameObject& target) {
  for (auto* list : {&entries_, &pending_})
    for (Entry& e : *list)
      if (e.target.Id() == target.Id()) e.dead = true;
}

// Killed tweens stay in the lists until the next step removes them, so they are left out of the
// count here.
std::size_t TweenSystem::ActiveCount() const {
  std::size_t n = 0;
  for (const auto* list : {&entries_, &pending_})
    for (const Entry& e : *list) n += e.dead ? 0 : 1;
  return n;
}

}  // namespace kel
