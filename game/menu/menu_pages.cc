// The mode pop-up's entrance, the attention punch, the page switcher and the cash display.
#include "game/menu/menu_pages.h"

#include <string>

#include <algorithm>

#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_manager.h"
#include "game/services/plugin_manager.h"

namespace kelvora {

void ModesPopUp::OnEnable() {
  kel::TweenSystem* tw = kel::TweenSystem::Current();
  if (!tw) return;
  float delay = 0;
  for (auto& ref : anims) {
    if (kel::GameObject* go = ref.Get())
      tw->ScaleFrom(*go, {.x = 0.f, .y = 0.f, .z = 0.f}, 0.5f, {.delay = delay, .ease = kel::Ease::OutBack});
    // The delay grows for empty references too, so a missing button leaves a gap and the rest keep
    // their times: anims[2] starts at 0.2 s and ends at 0.7 s either way.
    delay += kStep;
  }
}

// Registered in Awake so that the name is known when Start schedules it.
void ButtonAnimPunch::Awake() { RegisterMessage("ButtonAnim", &ButtonAnimPunch::ButtonAnim); }

void ButtonAnimPunch::Start() { InvokeRepeating("ButtonAnim", 0.8f, 0.5f); }

void ButtonAnimPunch::ButtonAnim() {
  if (kel::TweenSystem* tw = kel::TweenSystem::Current()) tw->PunchScale(gameObject(), {0.35f, 0.35f, 0}, 0.5f);
}

void UIManager::ShowOnly(const kel::Ref<kel::GameObject>& page) {
  // Pages are matched by the address of the member, not by the object they refer to, so callers
  // must pass one of these four members itself; a copy would match none and hide them all. Overlay
  // pages are left as they are.
  for (auto* p : {&Menu, &SelectLevel, &Upgrade, &Settings})
    if (kel::GameObject* go = p->Get()) go->SetActive(p == &page);
}

void UIManager::ShowPause() {
  if (Pause) Pause->SetActive(true);
}

void UIManager::ShowComplete() {
  if (LevelComplete) LevelComplete->SetActive(true);
}

void UIManager::ShowFail() {
  if (LevelFail) LevelFail->SetActive(true);
}

std::string CashInGame::FormatCash(int cash) {
  // Widened before the sign is changed, because negating the smallest int would overflow.
  std::string digits = std::to_string(cash < 0 ? -static_cast<long long>(cash) : cash);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains. For 12340 that is at i = 2 with
    // three left, giving 12,340; the i > 0 test stops 123 from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return cash < 0 ? "-" + out : out;
}

void CashInGame::Refresh() {
  int cash = GameManager::GetAvailableCash();
  // An unchanged balance costs no string work. An unset or empty label fails this test, so the
  // text is still written once the label is there.
  if (cash == shown_ && TotalCash && !TotalCash->text.empty()) return;
  shown_ = cash;
  if (kel::Text* t = TotalCash.Get()) t->text = FormatCash(cash);
}

void CashInGame::OnPlusClick() {
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowRewardedVideoAd(RewardType_Vantrel::CoinsInGame);
}

}  // namespace kelvora

namespace kelvora {

void FitInside::Fit() {
  auto* rt = GetComponent<kel::RectTransform>();
  kel::Canvas* canvas = rt ? rt->RootCanvas() : nullptr;
  if (!canvas || size.x <= 0 || size.y <= 0) return;
  kel::Vector2 room = canvas->Size();
  // With a canvas of 800 × 600 and the default size and margin, the width gives 768 / 1000 = 0.768
  // and the height 568 / 600 = 0.947, so the page scales to 0.768. The leading 1 prevents
  // enlarging.
  float k = std::min({1.f, (room.x - 2 * margin) / size.x, (room.y - 2 * margin) / size.y});
  // A canvas smaller than its margins would give a zero or negative scale; the floor keeps the
  // page visible.
  k = std::max(k, 0.1f);
  transform().SetLocalScale({k, k, 1});
}

}  // namespace kelvora

namespace kelvora {

void NarrowLayout::Awake() {
  // Taken before LateUpdate can move the rect, so this is the place to return to when the canvas
  // widens.
  if (auto* rt = GetComponent<kel::RectTransform>()) widePosition_ = rt->AnchoredPosition();
}

void NarrowLayout::LateUpdate() {
  auto* rt = GetComponent<kel::RectTransform>();
  kel::Canvas* canvas = rt ? rt->RootCanvas() : nullptr;
  if (!canvas) return;
  // A canvas of exactly minWidth counts as wide. As this runs every frame, a position set by other
  // code is soon replaced.
  kel::Vector2 want = canvas->Size().x < minWidth ? narrowPosition : widePosition_;
  if (!(rt->AnchoredPosition() == want)) rt->SetAnchoredPosition(want);
}

}  // namespace kelvora
