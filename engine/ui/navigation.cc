// Keyboard and gamepad focus: which control is selected, how the arrows and the d-pad move
// the selection across the page, how Enter and the gamepad's A press it, and the focus mark.
#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"

namespace kel {
namespace {

// Where a push of the left stick counts as a step, and how far it must come back first.
constexpr float kStickPush = 0.6f;
constexpr float kStickRelease = 0.3f;

Vector2 StickDirection(const InputState& in, Vector2 held) {
  float x = in.GetGamepadAxis(GamepadAxis::LeftX), y = -in.GetGamepadAxis(GamepadAxis::LeftY);  // stick y is down-positive
  auto axis = [](float v, float was) {
    if (std::abs(v) >= kStickPush) return v > 0 ? 1.f : -1.f;
    if (was != 0 && std::abs(v) > kStickRelease) return was;  // still held out: no new step
    return 0.f;
  };
  return {axis(x, held.x), axis(y, held.y)};
}

RectTransform* RectOf(const Selectable& s) { return s.GetComponent<RectTransform>(); }

}  // namespace

bool EventSystem::IsNavigable(const Selectable& s) const {
  if (s.IsDestroying() || !s.IsInteractable()) return false;
  RectTransform* rt = RectOf(s);
  if (!rt) return false;
  Rect r = rt->ScreenRect();
  if (r.width <= 0 || r.height <= 0) return false;
  // Reachable means a tap on its centre would press it: not covered by a pop-up, not clipped.
  GameObject* hit = RaycastAt(r.Center());
  return hit && FindHandlerUpwards<PointerDownHandler>(hit) == static_cast<const PointerDownHandler*>(&s);
}

std::vector<Selectable*> EventSystem::NavigableSelectables() const {
  std::vector<Selectable*> out;
  for (const DrawItem& item : drawList_) {
    Graphic* g = item.graphic.Get();
    if (!g) continue;
    Selectable* s = FindHandlerUpwards<Selectable>(&g->gameObject());
    if (!s || std::find(out.begin(), out.end(), s) != out.end()) continue;
    if (IsNavigable(*s)) out.push_back(s);
  }
  return out;
}

Selectable* EventSystem::SelectedSelectable() const {
  GameObject* go = selected_.Get();
  if (!go) return nullptr;
  Selectable* s = go->GetComponent<Selectable>();
  return s && IsNavigable(*s) ? s : nullptr;
}

bool EventSystem::NavigationVisible() const { return navigationVisible_ && SelectedSelectable() != nullptr; }

void EventSystem::SetSelectedGameObject(GameObject* object) {
  if (GameObject* old = selected_.Get(); old && old != object)
    if (auto* s = old->GetComponent<Selectable>()) s->SetSelectedState(false);
  selected_ = object;
  if (object)
    if (auto* s = object->GetComponent<Selectable>()) s->SetSelectedState(true);
}

// Like the common engines' automatic navigation: from the edge of the current rect facing
// `dir`, the candidate whose centre lies most nearly along `dir`, nearer ones first.
Selectable* EventSystem::FindSelectable(const Selectable& from, Vector2 dir) const {
  RectTransform* rt = RectOf(from);
  if (!rt) return nullptr;
  float len = dir.Magnitude();
  if (len <= 0) return nullptr;
  dir = {dir.x / len, dir.y / len};
  Rect r = rt->ScreenRect();
  Vector2 edge{r.Center().x + dir.x * r.width * 0.5f, r.Center().y + dir.y * r.height * 0.5f};
  Selectable* best = nullptr;
  float bestScore = -std::numeric_limits<float>::infinity();
  for (Selectable* s : NavigableSelectables()) {
    if (s == &from) continue;
    Vector2 v = RectOf(*s)->ScreenRect().Center() - edge;
    float along = v.x * dir.x + v.y * dir.y;
    if (along <= 0) continue;
    float score = along / (v.x * v.x + v.y * v.y);
    if (score > bestScore) bestScore = score, best = s;
  }
  return best;
}

Selectable* EventSystem::NearestToCentre() const {
  Vector2 centre{static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f};
  Selectable* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (Selectable* s : NavigableSelectables()) {
    float d = (RectOf(*s)->ScreenRect().Center() - centre).Magnitude();
    if (d < bestDistance) bestDistance = d, best = s;
  }
  return best;
}

bool EventSystem::Navigate(Vector2 dir) {
  navigationVisible_ = true;
  Selectable* current = SelectedSelectable();
  Selectable* next = current ? FindSelectable(*current, dir) : NearestToCentre();
  if (next) SetSelectedGameObject(&next->gameObject());
  return SelectedSelectable() != nullptr;
}

bool EventSystem::Submit() {
  navigationVisible_ = true;
  Selectable* current = SelectedSelectable();
  if (!current) {
    Navigate({0, 0});
    return false;
  }
  return Click(current->gameObject());
}

void EventSystem::ProcessNavigation() {
  const InputState& in = Engine::Current().Input();
  Vector2 dir;
  if (in.GetKeyDown(Key::Up) || in.GetGamepadButtonDown(GamepadButton::DpadUp)) dir.y += 1;
  if (in.GetKeyDown(Key::Down) || in.GetGamepadButtonDown(GamepadButton::DpadDown)) dir.y -= 1;
  if (in.GetKeyDown(Key::Left) || in.GetGamepadButtonDown(GamepadButton::DpadLeft)) dir.x -= 1;
  if (in.GetKeyDown(Key::Right) || in.GetGamepadButtonDown(GamepadButton::DpadRight)) dir.x += 1;
  Vector2 stick = StickDirection(in, stickHeld_);
  if (stick.x != 0 && stick.x != stickHeld_.x) dir.x += stick.x;
  if (stick.y != 0 && stick.y != stickHeld_.y) dir.y += stick.y;
  stickHeld_ = stick;
  if (dir.x != 0 || dir.y != 0) Navigate(dir);
  if (in.GetKeyDown(Key::Return) || in.GetGamepadButtonDown(GamepadButton::South)) Submit();
}

void FocusFrame::LateUpdate() {
  auto* frame = GetComponent<RectTransform>();
  auto* graphic = GetComponent<Graphic>();
  EventSystem* events = EventSystem::Current();
  Canvas* canvas = frame ? frame->RootCanvas() : nullptr;
  GameObject* target = events ? events->CurrentSelectedGameObject() : nullptr;
  RectTransform* targetRect = target ? target->GetComponent<RectTransform>() : nullptr;
  bool show = canvas && targetRect && events->NavigationVisible() && target->ActiveInHierarchy();
  if (graphic) graphic->SetEnabled(show);
  if (!show) return;
  // The frame sits on the canvas itself, anchored at its lower-left corner, so screen pixels
  // divided by the canvas's scale are its units.
  float scale = canvas->ScaleFactor();
  Rect r = targetRect->ScreenRect();
  frame->SetAnchors({0, 0}, {0, 0});
  frame->SetSizeDelta({r.width / scale + 2 * padding, r.height / scale + 2 * padding});
  frame->SetAnchoredPosition({r.Center().x / scale - (0.5f - frame->Pivot().x) * frame->SizeDelta().x,
                              r.Center().y / scale - (0.5f - frame->Pivot().y) * frame->SizeDelta().y});
}

}  // namespace kel
