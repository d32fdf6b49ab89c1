// The level-complete page's confetti.
#include "game/result/confetti.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/graphics.h"

namespace kelvora {
namespace {

const kel::Color kPaper[] = {{1.f, 0.82f, 0.2f, 1}, {0.95f, 0.3f, 0.25f, 1}, {0.3f, 0.75f, 1.f, 1},
                             {0.4f, 0.9f, 0.4f, 1}, {0.85f, 0.45f, 1.f, 1}, {1.f, 1.f, 1.f, 1}};

}  // namespace

void Confetti::Make() {
  for (int i = 0; i < count; ++i) {
    kel::RectTransform& rect = kel::CreateUiObject("Strip", transform());
    auto* image = rect.gameObject().AddComponent<kel::Image>();
    // The colours repeat in order: with 90 strips and six colours, each is used 15 times.
    image->color = kPaper[static_cast<std::size_t>(i) % std::size(kPaper)];
    image->raycastTarget = false;
    strips_.push_back({.rect = &rect});
  }
}

void Confetti::OnEnable() {
  // The strips are built once. Later showings reuse them and only draw new sizes, positions and
  // speeds.
  if (strips_.empty()) Make();
  auto* own = GetComponent<kel::RectTransform>();
  const kel::Vector2 size = own ? own->SizeDelta() : kel::Vector2{1280, 720};
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  for (Strip& s : strips_) {
    kel::RectTransform* rect = s.rect.Get();
    if (!rect) continue;
    // Two fountains from the lower corners, aimed up and inwards.
    const float side = unit(rng_) < 0.5f ? -1.f : 1.f;
    rect->SetSizeDelta({8.f + 8.f * unit(rng_), 14.f + 10.f * unit(rng_)});
    // In a 1280 by 720 rect a strip starts 384 to about 538 units to one side and 324 down.
    rect->SetAnchoredPosition({side * size.x * (0.3f + 0.12f * unit(rng_)), -size.y * 0.45f});
    // The sideways speed has the opposite sign to the starting side, which sends the strip
    // inwards.
    s.velocity = {-side * (120.f + 360.f * unit(rng_)), 700.f + 520.f * unit(rng_)};
    s.spinDegPerSecond = (unit(rng_) - 0.5f) * 900.f;
    s.angleDeg = 360.f * unit(rng_);
    rect->gameObject().SetActive(true);
  }
}

void Confetti::Update() {
  const float dt = kel::Time::DeltaTime();
  if (dt <= 0.f) return;
  auto* own = GetComponent<kel::RectTransform>();
  // This must lie below the starting height, or strips would be hidden at once: for a height of
  // 720 it is -432 against a start at -324.
  const float floor = own ? -own->SizeDelta().y * 0.6f : -600.f;
  // The strips sit in this rect: it is worked out once for all of them.
  const kel::Rect area = own ? own->LocalRect() : kel::Rect{};
  for (Strip& s : strips_) {
    kel::RectTransform* rect = s.rect.Get();
    if (!rect || !rect->gameObject().ActiveSelf()) continue;
    // Paper falls slowly: the air holds it back more the faster it goes.
    s.velocity.y -= gravity * dt;
    // The loss is proportional to speed, so with the default gravity of 900 the fall levels off
    // near 900 / 0.9 = 1000 units per second.
    s.velocity = s.velocity * (1.f - 0.9f * dt);
    s.angleDeg += s.spinDegPerSecond * dt;
    const kel::Vector2 p = rect->AnchoredPosition() + s.velocity * dt;
    // The precomputed area describes this object's own rect, so it only applies to strips that are
    // still its direct children.
    if (own && rect->transform().Parent() == &transform())
      rect->SetAnchoredPosition(p, area);
    else
      rect->SetAnchoredPosition(p);
    rect->transform().SetLocalRotation(kel::Quaternion::Euler(s.angleDeg * 0.5f, 0.f, s.angleDeg));
    // A hidden strip is skipped by the check at the top of the loop until OnEnable activates it
    // again.
    if (p.y < floor) rect->gameObject().SetActive(false);
  }
}

}  // namespace kelvora
