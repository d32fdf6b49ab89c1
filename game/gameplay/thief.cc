// The thief's flight along the streets.
#include "game/gameplay/thief.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/gameplay/r_vehicle_starter.h"

namespace kelvora {
namespace {

using kel::Vector2;
using kel::Vector3;

// The street map is flat: a Vector2's y is the world's z, and the height is supplied separately.
Vector3 OnGround(Vector2 p, float y) { return {p.x, y, p.y}; }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

constexpr float kTurnBackRange = 45.f;    // metres: a player this close ahead makes it turn back
constexpr float kTurnBackPause = 4.f;     // seconds between two turns back
constexpr float kSameStreetWidth = 9.f;   // metres either side of the centre line

}  // namespace

// Streets run both ways, so each end lists the other. The table grows to the larger index: Link(2,
// 5) makes room for six lists. Both indices must be non-negative and name existing crossings,
// since later lookups use them unchecked.
void StreetMap::Link(int a, int b) {
  const std::size_t need = static_cast<std::size_t>(std::max(a, b)) + 1;
  if (links.size() < need) links.resize(need);
  links[static_cast<std::size_t>(a)].push_back(b);
  links[static_cast<std::size_t>(b)].push_back(a);
}

// Height is ignored and a tie goes to the lower index. An empty map also gives 0, so the caller
// must know there are crossings before using the result as an index.
int StreetMap::Nearest(Vector3 at) const {
  int best = 0;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < crossings.size(); ++i) {
    const float d = (crossings[i] - Vector2{at.x, at.z}).Magnitude();
    if (d < bestDistance) bestDistance = d, best = static_cast<int>(i);
  }
  return best;
}

// Returns the crossings in travel order, both ends included; from equal to to gives that single
// crossing. An index out of range or an unreachable goal gives an empty list.
std::vector<int> StreetMap::Route(int from, int to) const {
  const int n = static_cast<int>(crossings.size());
  if (from < 0 || to < 0 || from >= n || to >= n) return {};
  // Dijkstra over street lengths; the maps are a handful of crossings.
  std::vector<float> dist(static_cast<std::size_t>(n), std::numeric_limits<float>::infinity());
  std::vector<int> prev(static_cast<std::size_t>(n), -1);
  std::vector<bool> done(static_cast<std::size_t>(n), false);
  dist[static_cast<std::size_t>(from)] = 0.f;
  for (int round = 0; round < n; ++round) {
    int u = -1;
    for (int i = 0; i < n; ++i)
      if (!done[static_cast<std::size_t>(i)] && (u < 0 || dist[static_cast<std::size_t>(i)] < dist[static_cast<std::size_t>(u)])) u = i;
    // When the closest open crossing is infinitely far, the rest can't be reached from the start.
    if (u < 0 || std::isinf(dist[static_cast<std::size_t>(u)])) break;
    done[static_cast<std::size_t>(u)] = true;
    // Link sizes the table by the highest linked index, so crossings after that have no entry.
    if (static_cast<std::size_t>(u) >= links.size()) continue;
    for (int v : links[static_cast<std::size_t>(u)]) {
      const float d = dist[static_cast<std::size_t>(u)] +
                      (crossings[static_cast<std::size_t>(u)] - crossings[static_cast<std::size_t>(v)]).Magnitude();
      // With A-B 100, B-C 50 and A-C 200, C first gets 200 and then 150 by way of B.
      if (d < dist[static_cast<std::size_t>(v)]) {
        dist[static_cast<std::size_t>(v)] = d;
        prev[static_cast<std::size_t>(v)] = u;
      }
    }
  }
  if (std::isinf(dist[static_cast<std::size_t>(to)])) return {};
  std::deque<int> way;
  // Follows the predecessors back from the goal; the start still holds -1, which ends the walk.
  for (int v = to; v >= 0; v = prev[static_cast<std::size_t>(v)]) way.push_front(v);
  return {way.begin(), way.end()};
}

StreetMap::Spot StreetMap::NearestStreet(Vector3 at) const {
  Spot best;
  best.distance = std::numeric_limits<float>::infinity();
  const Vector2 p{at.x, at.z};
  for (std::size_t a = 0; a < links.size(); ++a)
    for (int b : links[a]) {
      const Vector2 pa = crossings[a], pb = crossings[static_cast<std::size_t>(b)];
      const Vector2 ab = pb - pa;
      const float len = ab.Magnitude();
      // A street without length would divide by zero below.
      if (len <= 0.f) continue;
      // The share of the street at which the point's foot falls, held between the ends. For a
      // street from (0,0) to (100,0), the point (30,5) gives 3000 / 10000 = 0.3, so 30 along and 5
      // away.
      const float s = std::clamp(Dot(p - pa, ab) / (len * len), 0.f, 1.f);
      const float d = (pa + ab * s - p).Magnitude();
      if (d < best.distance) best = {static_cast<int>(a), b, s * len, d};
    }
  return best;
}

std::vector<Vector3> StreetMap::Way(Vector3 from, Vector3 to) const {
  const Spot s = NearestStreet(from), t = NearestStreet(to);
  // Each street is listed from both ends and may be found in either direction, so both orders
  // count as the same street.
  if ((s.a == t.a && s.b == t.b) || (s.a == t.b && s.b == t.a)) return {from, to};
  // Leave by either end of this street and come in by either end of the goal's.
  const auto length = [this](const std::vector<int>& r) {
    float l = 0.f;
    for (std::size_t i = 1; i < r.size(); ++i)
      l += (crossings[static_cast<std::size_t>(r[i])] - crossings[static_cast<std::size_t>(r[i - 1])]).Magnitude();
    return l;
  };
  const auto at = [this](int c, float y) { return OnGround(crossings[static_cast<std::size_t>(c)], y); };
  std::vector<int> best;
  float bestLength = std::numeric_limits<float>::infinity();
  // Up to four pairs of ends are compared by the whole trip, including the stretches to the first
  // crossing and from the last. If no pair is connected, best stays empty and the way is a
  // straight line.
  for (int e1 : {s.a, s.b})
    for (int e2 : {t.a, t.b}) {
      std::vector<int> r = Route(e1, e2);
      if (r.empty()) continue;
      const float l = Vector3::Distance(from, at(e1, from.y)) + length(r) + Vector3::Distance(at(e2, from.y), to);
      if (l < bestLength) bestLength = l, best = std::move(r);
    }
  std::vector<Vector3> way{from};
  for (int c : best) way.push_back(at(c, from.y));
  way.push_back(to);
  return way;
}

void ThiefRunner::Start() {
  // Until the flight begins the thief can't be caught; Update switches the volume on.
  if (kel::Collider* volume = catchVolume.Get(); volume && !fleeing_) volume->SetEnabled(false);
  const Vector3 at = transform().Position();
  groundY_ = at.y;
  if (!streets || streets->crossings.size() < 2) return;
  // On the street nearest its place, heading for the end away from the player.
  const StreetMap::Spot spot = streets->NearestStreet(at);
  from_ = spot.a;
  to_ = spot.b;
  along_ = spot.along;
  const Vector3 player = PlayerPosition();
  const Vector3 ends[] = {OnGround(streets->crossings[static_cast<std::size_t>(from_)], 0),
                          OnGround(streets->crossings[static_cast<std::size_t>(to_)], 0)};
  if (Vector3::Distance(ends[0], {player.x, 0, player.z}) > Vector3::Distance(ends[1], {player.x, 0, player.z})) {
    const float len = Vector3::Distance(ends[0], ends[1]);
    std::swap(from_, to_);
    // The distance is now counted from the other end: 30 along a street of 100 becomes 70, the
    // same spot.
    along_ = len - along_;
  }
  // It waits in its lane, facing the way it will flee, leaving the middle of the street free.
  const Vector3 place = LanePoint(along_), ahead = LanePoint(along_ + 1.f) - place;
  transform().SetPositionAndRotation(place, kel::Quaternion::Euler(0.f, std::atan2(ahead.x, ahead.z) * kel::mathf::kRad2Deg, 0.f));
}

Vector3 ThiefRunner::PlayerPosition() const {
  if (RVehicleStarter* registry = RVehicleStarter::obj.Get())
    if (kel::GameObject* walker = registry->character.Get()) return walker->transform().Position();
  // Without a character the thief's own position stands in. The player is then zero metres ahead,
  // which never triggers a turn back.
  return transform().Position();
}

// Needs a street map and valid from_ and to_. A distance past the end stops at the crossing, and
// the lane lies laneOffset to the right of the heading: travelling towards +z, right is +x.
// Swapping the ends therefore also changes the side of the street.
Vector3 ThiefRunner::LanePoint(float along) const {
  const Vector2 a = streets->crossings[static_cast<std::size_t>(from_)], b = streets->crossings[static_cast<std::size_t>(to_)];
  const Vector2 ab = b - a;
  const float len = std::max(ab.Magnitude(), 0.001f);
  const Vector2 d = ab * (1.f / len), right{d.y, -d.x};
  const Vector2 p = a + d * std::min(along, len) + right * laneOffset;
  return OnGround(p, groundY_);
}

void ThiefRunner::NextStreet() {
  const std::vector<int>& out = streets->links[static_cast<std::size_t>(to_)];
  const Vector3 player = PlayerPosition();
  int next = from_;
  // Starting below zero lets the first candidate win even at distance 0.
  float farthest = -1.f;
  for (int c : out) {
    // Going straight back is allowed only at a dead end, where the sole street out is the one it
    // came by.
    if (c == from_ && out.size() > 1) continue;
    const Vector2 p = streets->crossings[static_cast<std::size_t>(c)];
    const float d = (p - Vector2{player.x, player.z}).Magnitude();
    if (d > farthest) farthest = d, next = c;
  }
  from_ = to_;
  to_ = next;
}

void ThiefRunner::Update() {
  if (!streets || streets->crossings.size() < 2) return;
  // Once set, fleeing_ stays set here, so hiding the cue later doesn't stop the flight. Without a
  // cue it never begins.
  if (!fleeing_) {
    kel::GameObject* cue = startWhenShown.Get();
    if (!cue || !cue->ActiveInHierarchy()) return;
    fleeing_ = true;
    if (kel::Collider* volume = catchVolume.Get()) volume->SetEnabled(true);
  }
  const float dt = kel::Time::DeltaTime();
  if (dt <= 0.f) return;
  const Vector2 a = streets->crossings[static_cast<std::size_t>(from_)], b = streets->crossings[static_cast<std::size_t>(to_)];
  const float len = (b - a).Magnitude();

  // The player coming down the same street head-on: back the way it came.
  const Vector3 here = transform().Position();
  const Vector3 player = PlayerPosition();
  const Vector2 dir = (b - a) * (1.f / std::max(len, 0.001f));
  const Vector2 toPlayer{player.x - here.x, player.z - here.z};
  // Splits the player's offset into distance along the heading and sideways distance. Heading +x
  // with the player at (20, 5) relative to the thief gives 20 ahead and 5 aside, within both
  // limits.
  const float ahead = Dot(toPlayer, dir);
  const float aside = std::fabs(toPlayer.x * dir.y - toPlayer.y * dir.x);
  turnBackWait_ = std::max(0.f, turnBackWait_ - dt);
  // The last condition ignores a player beyond the next crossing, and the wait keeps the thief
  // from flipping direction every frame.
  if (ahead > 0.f && ahead < kTurnBackRange && aside < kSameStreetWidth && turnBackWait_ <= 0.f && ahead < len - along_) {
    std::swap(from_, to_);
    along_ = len - along_;
    current_ = std::min(current_, cornerSpeed);
    turnBackWait_ = kTurnBackPause;
  }

  // Slow for the crossing ahead, then speed up along the next street.
  const float remaining = len - along_;
  // Stopping distance (v² - c²) / 2a with braking at twice the acceleration, hence the 4, plus 2
  // metres to spare. At speed 12, corner speed 4 and acceleration 4 that is 128 / 16 + 2 = 10
  // metres.
  const float braking = (current_ * current_ - cornerSpeed * cornerSpeed) / (4.f * acceleration) + 2.f;
  const float wanted = remaining < braking ? cornerSpeed : speed;
  // This doubled rate must agree with the 4 in the braking distance, or the thief would reach
  // corners too fast or slow down too early.
  const float rate = wanted < current_ ? 2.f * acceleration : acceleration;
  current_ = current_ < wanted ? std::min(wanted, current_ + rate * dt) : std::max(wanted, current_ - rate * dt);
  along_ += current_ * dt;
  // The overshoot carries over: 103 on a street of 100 becomes 3 on the next. The length is taken
  // anew because the street changes, and the limit of four keeps zero-length streets from looping
  // forever.
  for (int guard = 0; guard < 4; ++guard) {
    const float l = (streets->crossings[static_cast<std::size_t>(to_)] - streets->crossings[static_cast<std::size_t>(from_)]).Magnitude();
    if (along_ < l) break;
    along_ -= l;
    NextStreet();
  }

  // It heads for a point a little ahead on its lane, so it rounds the corners.
  const float lead = kind == Kind::Vehicle ? 4.f : 1.2f;
  const Vector3 goal = LanePoint(along_ + lead);
  Vector3 step = goal - here;
  step.y = 0;
  const float gap = step.Magnitude();
  // Closer than a centimetre there is no dependable direction, so place and heading stay.
  if (gap > 0.01f) {
    // Normally one frame's travel, but a large gap is closed faster: a vehicle leads by 4, so at a
    // gap of 9 it moves at least 3.
    const float move = std::max(current_ * dt, gap - lead - 2.f);  // never far behind its place
    Vector3 next = gap <= move ? goal : here + step * (move / gap);
    next.y = groundY_;
    const float yaw = std::atan2(step.x, step.z) * kel::mathf::kRad2Deg;
    transform().SetPositionAndRotation(next, kel::Quaternion::Euler(0.f, yaw, 0.f));
  }
  Animate(dt);
}

void ThiefRunner::Animate(float dt) {
  if (kind == Kind::Vehicle) return;
  phase_ += dt * (2.f + current_ * 1.4f);
  // The swing grows with speed up to 40 degrees: 20 at speed 2, the full 40 from 4 on, and none at
  // rest.
  const float swing = 40.f * std::min(current_ / 4.f, 1.f) * std::sin(phase_);
  // The order of limbs matters: 0 and 3 swing together, 1 and 2 against them. Empty entries are
  // skipped without shifting the others.
  for (std::size_t i = 0; i < limbs.size(); ++i) {
    kel::GameObject* limb = limbs[i].Get();
    if (!limb) continue;
    // Left leg with right arm, right leg with left arm.
    const float sign = (i % 2 == 0) == (i < 2) ? 1.f : -1.f;
    limb->transform().SetLocalEulerAngles({sign * swing, 0.f, 0.f});
  }
}

}  // namespace kelvora
