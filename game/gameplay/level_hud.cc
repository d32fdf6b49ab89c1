// The level's on-screen read-outs and controls, and the parked vehicles' signs.
#include "game/gameplay/level_hud.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/ui/controls.h"
#include "game/core/game_manager.h"
#include "game/gameplay/enter_exit_car.h"
#include "game/localization/language_handler.h"
#include "game/menu/purchase_checr.h"
#include "packages/vehicle/vehicle_controller.h"

namespace kelvora {
namespace {

// An empty slot counts as not held, so a layout may leave a button out.
bool Held(const kel::Ref<HoldButton>& b) {
  HoldButton* button = b.Get();
  return button && button->held;
}

}  // namespace

// Every value is written afresh each frame from the buttons, so letting go returns it to zero
// without a release event.
void DrivingControlsView::Update() {
  auto* controls = GetComponent<kel::vehicle::MobileControls>();
  if (!controls) return;
  controls->throttle = Held(throttle) ? 1.f : 0.f;
  controls->brake = Held(brake) ? 1.f : 0.f;
  // Right alone gives 1, left alone -1, and both together cancel to 0.
  controls->steer = (Held(right) ? 1.f : 0.f) - (Held(left) ? 1.f : 0.f);
  controls->handbrake = Held(handbrake);
}

void FootControlsView::Update() {
  auto* controls = GetComponent<kel::character::FootControls>();
  if (!controls) return;
  // x is right minus left, y forward minus back. Forward and right together give (1, 1), which is
  // longer than 1 and is not normalised here.
  controls->move = {(Held(right) ? 1.f : 0.f) - (Held(left) ? 1.f : 0.f), (Held(forward) ? 1.f : 0.f) - (Held(back) ? 1.f : 0.f)};
  controls->run = Held(run);
}

void DashboardView::Update() {
  kel::vehicle::Dashboard* board = dashboard.Get();
  if (!board) return;
  // Rounded before the comparison, so a change from 59.6 to 60.4 km/h stays at 60 and does not
  // rebuild the text.
  const int kmh = static_cast<int>(std::lround(board->speedKmh));
  if (kmh != shownSpeed_) {
    shownSpeed_ = kmh;
    if (kel::Text* t = speed.Get()) t->text = std::to_string(kmh);
  }
  if (board->gear != shownGear_) {
    shownGear_ = board->gear;
    if (kel::Text* t = gear.Get()) t->text = board->GearText();
  }
  if (kel::Image* bar = revs.Get()) {
    const kel::vehicle::VehicleController* v = board->Vehicle();
    // With no vehicle the scale falls back to 7000, so 3500 rpm fills half the bar. A maximum of
    // zero shows an empty bar instead of dividing by it.
    const float maxRpm = v ? v->handling.maxRpm : 7000.f;
    bar->SetFillAmount(maxRpm > 0.f ? board->rpm / maxRpm : 0.f);
  }
}

void MinimapView::LateUpdate() {
  kel::minimap::Minimap* m = minimap.Get();
  if (!m) return;
  kel::GameObject* target = player.Get();
  // The vehicle that started last takes over from the player only while the player sits in it;
  // after getting out the map follows the player again.
  if (EnterExitCar* car = EnterExitCar::obj.Get(); car && car->isPlayerIn) target = &car->gameObject();
  if (target != m->Target()) m->SetTarget(target);
  kel::RectTransform* area = map.Get();
  if (!area) return;
  const kel::Vector2 size = area->Size();
  // mapPosition is a fraction of the map with 0.5 at its centre. On a map 200 wide, x = 0.75 puts
  // the marker 50 to the right.
  const kel::Vector2 at{(m->mapPosition.x - 0.5f) * size.x, (m->mapPosition.y - 0.5f) * size.y};
  if (kel::RectTransform* dot = marker.Get()) dot->SetAnchoredPosition(at);
  if (kel::RectTransform* nose = heading.Get()) {
    // Sine goes to x and cosine to y, so heading 0 puts the nose 11 units above the marker and 90
    // puts it 11 to the right.
    const float a = m->heading * kel::mathf::kDeg2Rad;
    nose->SetAnchoredPosition({at.x + std::sin(a) * 11.f, at.y + std::cos(a) * 11.f});
  }
}

// The order matters: the unlocked test comes first, so "C20" shows RampJumps only while locked. A
// locked name not listed here falls through to Cash.
ParkedLockSign::State ParkedLockSign::StateOf(const std::string& vehicle) {
  if (GameManager::IsVUnLocked(vehicle)) return PurchaseChecr::SocialActionPending(vehicle) ? State::Social : State::Free;
  if (vehicle == "C18") return PurchaseChecr::SocialActionPending(vehicle) ? State::Social : State::Free;
  if (vehicle == "C20" || vehicle == "C11" || vehicle == "C13") return State::RampJumps;
  if (vehicle == "C21") return State::Videos;
  return State::Cash;
}

kel::Color ParkedLockSign::ColorOf(State state) {
  switch (state) {
    case State::Free: return {0.2f, 0.85f, 0.35f, 1};
    case State::Cash: return {0.92f, 0.2f, 0.18f, 1};
    case State::Videos: return {1.f, 0.7f, 0.1f, 1};
    case State::RampJumps: return {0.2f, 0.55f, 1.f, 1};
    case State::Social: return {0.7f, 0.35f, 0.95f, 1};
  }
  // Reached only by a value outside the enumeration.
  return kel::Color::White();
}

// The sign takes its vehicle from its parent's name, so it must be a direct child of the vehicle.
void ParkedLockSign::Refresh() {
  kel::Transform* parent = transform().Parent();
  if (!parent) return;
  const std::string& vehicle = parent->gameObject().Name();
  const kel::PreferenceStore* store = kel::PreferenceStore::HasCurrent() ? &kel::PreferenceStore::Current() : nullptr;
  // The state is worked out again only when the store, its revision or the vehicle's name has
  // changed. Without a store there is nothing to compare, so it is worked out every time.
  if (!store || store != storeSeen_ || store->Revision() != revisionSeen_ || vehicle != vehicleSeen_) {
    shown_ = StateOf(vehicle);
    // Read after: working the state out may write (the video counters are made on first look).
    storeSeen_ = store;
    revisionSeen_ = store ? store->Revision() : 0;
    vehicleSeen_ = vehicle;
  }
  if (paint) paint->color = ColorOf(shown_);
  const bool open = shown_ == State::Free;
  if (kel::GameObject* o = shackleOpen.Get()) o->SetActive(open);
  if (kel::GameObject* s = shackleShut.Get()) s->SetActive(!open);
}

void ParkedLockSign::Update() {
  const double now = kel::Time::TimeSinceStart();
  if (now < next_) return;
  // While next_ is still zero the first pass only schedules, and the first refresh waits for the
  // sign's own slot.
  if (next_ > 0.0) Refresh();
  // Picks the next slot of offset plus whole periods, so late frames cause no drift and signs with
  // different offsets refresh at different times. With period 0.5, offset 0.2 and now 1.0 the next
  // is 1.2.
  next_ = std::floor((now - offset) / period) * period + offset + period;
}

void ParkedRest::Update() {
  waited_ += kel::Time::DeltaTime();
  if (waited_ < settle) return;
  // A body still moving at 0.3 or faster is left awake. Either way the component then disables
  // itself, so this is tried once per enabling.
  if (auto* body = GetComponent<kel::Rigidbody>(); body && body->Velocity().Magnitude() < 0.3f) body->Sleep();
  SetEnabled(false);
}

void PanelFocus::OnEnable() {
  if (kel::EventSystem* events = kel::EventSystem::Current()) events->sendNavigationEvents = true;
  SelectOffered();
}

void PanelFocus::OnDisable() {
  kel::EventSystem* events = kel::EventSystem::Current();
  if (!events) return;
  events->sendNavigationEvents = false;
  // Only a selection inside this panel is cleared; one that another page has made stays.
  if (kel::GameObject* selected = events->CurrentSelectedGameObject(); selected && selected->transform().IsChildOf(transform()))
    events->SetSelectedGameObject(nullptr);
}

void PanelFocus::OnDestroy() {
  // OnDisable leaves navigation off; a destroyed panel leaves it on for whatever comes next.
  if (kel::EventSystem* events = kel::EventSystem::Current()) events->sendNavigationEvents = true;
}

// The panel changes what it offers as the player's state changes: a selection that is no
// longer offered moves to what is.
void PanelFocus::Update() {
  kel::EventSystem* events = kel::EventSystem::Current();
  // Pages stack (a pop-up over the result page): whichever is still shown keeps navigation on
  // after another closes.
  if (events) events->sendNavigationEvents = true;
  kel::GameObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
  auto* selectable = selected ? selected->GetComponent<kel::Selectable>() : nullptr;
  // Having no selection at all is treated like a selection that can no longer be used.
  if (!selectable || !selectable->IsInteractable()) SelectOffered();
}

void PanelFocus::SelectOffered() {
  kel::EventSystem* events = kel::EventSystem::Current();
  if (!events) return;
  // The list order is the priority: the first usable button wins. If none is usable, the current
  // selection is left alone.
  for (const auto& b : buttons) {
    kel::GameObject* go = b.Get();
    auto* selectable = go ? go->GetComponent<kel::Selectable>() : nullptr;
    if (selectable && selectable->IsInteractable()) {
      events->SetSelectedGameObject(go);
      return;
    }
  }
}

void WheelVisuals::LateUpdate() {
  auto* controller = GetComponent<kel::vehicle::VehicleController>();
  auto* body = GetComponent<kel::Rigidbody>();
  // A sleeping body has not moved, so its wheels keep their last pose; vehicles put to sleep by
  // ParkedRest cost nothing further here. A vehicle without a body is still updated.
  if (!controller || (body && body->IsSleeping())) return;
  // The smaller count keeps the index valid on both sides when the model has fewer wheel objects
  // than the controller has wheels, or more.
  const int n = std::min(controller->WheelCount(), static_cast<int>(wheels.size()));
  for (int i = 0; i < n; ++i) {
    kel::GameObject* w = wheels[static_cast<std::size_t>(i)].Get();
    if (!w) continue;
    const kel::WheelState s = controller->Wheel(i);
    // The quarter turn is applied in the wheel's own space, before its steering and spin, and lays
    // the model's local y axis along the wheel's x axis.
    w->transform().SetPositionAndRotation(s.centerWS, s.rotationWS * kel::Quaternion::Euler(0.f, 0.f, 90.f));
  }
}

void HoldButton::Hold(bool down) {
  // The control views read this flag each frame through Held, so it must stay set for as long as
  // the press lasts.
  held = down;
  if (auto* plate = GetComponent<kel::Image>()) plate->SetTint(down ? kel::Color{0.62f, 0.62f, 0.62f, 1} : kel::Color::White());
}

void ControlsHint::Update() {
  const EnterExitCar* car = EnterExitCar::obj.Get();
  const std::string& want = car && car->isPlayerIn ? driving : onFoot;
  Observer* o = words.Get();
  // An unchanged key ends the work here, so the text is looked up only when the player gets in or
  // out.
  if (!o || o->key == want) return;
  o->key = want;
  // The text is pushed by hand because a new key is not a change of language.
  o->OnLanguageChanged(LanguageHandler::GetCurrentLanguageText(want));
}

}  // namespace kelvora
