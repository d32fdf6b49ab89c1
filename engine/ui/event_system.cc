// The UI event system: lays out the canvases, hit-tests pointers against what is drawn and
// delivers pointer events to the handlers found from the hit object upwards.
#include "engine/ui/event_system.h"

#include "engine/input/input.h"
#include "engine/ui/graphics.h"

namespace kel {
namespace {

// The object of the first handler of type H on `from` or its parents.
template <class H>
GameObject* HandlerObject(GameObject* from) {
  H* h = FindHandlerUpwards<H>(from);
  return h ? &dynamic_cast<Component*>(h)->gameObject() : nullptr;
}

// Calls `fn` on the handlers of type H on exactly this object (enabled, active ones).
template <class H, class Fn>
void Execute(GameObject* go, Fn&& fn) {
  if (!go || go->IsDestroying() || !go->ActiveInHierarchy()) return;
  for (std::size_t i = 0; i < go->Components().size(); ++i) {
    Component* c = go->Components()[i].get();
    auto* b = ComponentCast<Behaviour>(c);
    if (!b || b->IsDestroying() || !b->IsActiveAndEnabled()) continue;
    if (auto* h = ComponentCast<H>(c)) fn(*h);
  }
}

}  // namespace

EventSystem* EventSystem::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<EventSystem>() : nullptr;
}

void EventSystem::RefreshLayout() {
  layout_.Full(drawList_);
  laidOutMakeUp_ = Engine::Current().MakeUp();
  laidOutArrangement_ = Engine::Current().Arrangement();
  laidOutWidth_ = Screen::Width();
  laidOutHeight_ = Screen::Height();
}

GameObject* EventSystem::RaycastAt(Vector2 p) const {
  for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
    Graphic* g = it->graphic.Get();
    if (!g || !g->raycastTarget || g->IsDestroying() || !g->IsActiveAndEnabled()) continue;
    RectTransform* rt = g->GetRectTransform();
    if (rt && rt->ContainsScreenPoint(p)) return &g->gameObject();
  }
  return nullptr;
}

void EventSystem::PreUpdate(const FrameTime&) {
  // Pointers hit what was drawn: last frame's layout, unless objects came, went, woke or slept
  // since, or the screen changed size. The layout proper runs once a frame, in LateUpdate.
  if (laidOutMakeUp_ != Engine::Current().MakeUp() || laidOutWidth_ != Screen::Width() || laidOutHeight_ != Screen::Height())
    RefreshLayout();
  InputState& in = Engine::Current().Input();
  Vector2 mp = in.MousePosition();
  bool mouseDown = in.GetMouseButtonDown(0), mouseUp = in.GetMouseButtonUp(0);
  bool mouseInUse = mouseDown || mouseUp || in.GetMouseButton(0);

  if (mouseDown) ProcessPress(mouse_, mp);
  if (mouse_.pressed && !mouseDown) ProcessMove(mouse_, mp);
  if (mouse_.pressed && mouseUp) ProcessRelease(mouse_, mp);
  ProcessHover(mouse_, mp);

  for (const Touch& t : in.Touches()) {
    // The input layer mirrors the left mouse button as finger 0; it was handled above.
    if (mouseInUse && t.fingerId == 0) continue;
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Pointer& p) { return p.data.pointerId == t.fingerId; });
    if (t.phase == TouchPhase::Began) {
      if (it == touches_.end()) it = touches_.insert(touches_.end(), Pointer{});
      it->data.pointerId = t.fingerId;
      ProcessPress(*it, t.position);
      it->data.pointerId = t.fingerId;
    } else if (it != touches_.end()) {
      if (t.phase == TouchPhase::Ended) {
        ProcessRelease(*it, t.position);
      } else if (t.phase == TouchPhase::Canceled) {
        it->eligibleForClick = false;
        ProcessRelease(*it, t.position);
      } else {
        ProcessMove(*it, t.position);
      }
    }
  }
  std::erase_if(touches_, [](const Pointer& p) { return !p.pressed; });

  if (!(mp == lastMouse_) || mouseDown) navigationVisible_ = false;
  lastMouse_ = mp;
  if (sendNavigationEvents) ProcessNavigation();
}

void EventSystem::LateUpdate(const FrameTime&) {
  // The layout of every frame: afresh when the make-up or arrangement changed, else only what
  // moved is placed again.
  const Engine& e = Engine::Current();
  if (laidOutMakeUp_ != e.MakeUp() || laidOutArrangement_ != e.Arrangement() || !layout_.Update()) RefreshLayout();
}

void EventSystem::ProcessPress(Pointer& p, Vector2 position) {
  int id = p.data.pointerId;
  p.data = {};
  p.data.pointerId = id;
  p.data.position = p.data.pressPosition = position;
  GameObject* hit = RaycastAt(position);
  p.data.hit = hit;
  GameObject* down = HandlerObject<PointerDownHandler>(hit);
  GameObject* click = HandlerObject<PointerClickHandler>(hit);
  p.data.pointerPress = down ? down : click;
  p.data.pointerDrag = HandlerObject<DragHandler>(hit);
  p.clickHandler = click;
  p.pressed = true;
  p.eligibleForClick = true;
  Execute<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(p.data); });
}

void EventSystem::ProcessMove(Pointer& p, Vector2 position) {
  p.data.delta = position - p.data.position;
  p.data.position = position;
  GameObject* drag = p.data.pointerDrag.Get();
  if (!drag) return;
  if (!p.data.dragging && (position - p.data.pressPosition).Magnitude() >= dragThreshold) {
    p.data.dragging = true;
    Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(p.data); });
    // A drag taken by another object (a scroll view under a button) cancels the press.
    GameObject* press = p.data.pointerPress.Get();
    if (press != drag) {
      Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(p.data); });
      p.eligibleForClick = false;
      p.data.pointerPress = nullptr;
    }
  }
  if (p.data.dragging && !(p.data.delta == Vector2{}))
    Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(p.data); });
}

void EventSystem::ProcessRelease(Pointer& p, Vector2 position) {
  ProcessMove(p, position);
  GameObject* press = p.data.pointerPress.Get();
  Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(p.data); });
  GameObject* hit = RaycastAt(position);
  p.data.hit = hit;
  GameObject* click = p.clickHandler.Get();
  if (p.eligibleForClick && click && click == HandlerObject<PointerClickHandler>(hit))
    Execute<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.OnPointerClick(p.data); });
  if (p.data.dragging)
    Execute<EndDragHandler>(p.data.pointerDrag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(p.data); });
  p.pressed = false;
  p.data.dragging = false;
  p.data.pointerPress = nullptr;
  p.data.pointerDrag = nullptr;
  p.clickHandler = nullptr;
}

void EventSystem::ProcessHover(Pointer& p, Vector2 position) {
  GameObject* enter = HandlerObject<PointerEnterHandler>(RaycastAt(position));
  GameObject* old = p.hovered.Get();
  if (enter == old) return;
  PointerEventData data = p.data;
  data.position = position;
  Execute<PointerExitHandler>(old, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
  p.hovered = enter;
  Execute<PointerEnterHandler>(enter, [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
}

bool EventSystem::Click(GameObject& target) {
  GameObject* click = HandlerObject<PointerClickHandler>(&target);
  if (!click) return false;
  PointerEventData data;
  if (auto* rt = target.GetComponent<RectTransform>()) data.position = data.pressPosition = rt->ScreenRect().Center();
  data.hit = &target;
  data.pointerPress = click;
  Execute<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
  return true;
}

void EventSystem::ReportClick(GameObject& target) {
  std::string path = PathOf(target);
  clickLog_.push_back(path);
  clicked.Invoke(path);
}

std::string EventSystem::PathOf(const GameObject& object) {
  std::string path = object.Name();
  for (const Transform* t = object.transform().Parent(); t; t = t->Parent()) path = t->gameObject().Name() + "/" + path;
  return path;
}

}  // namespace kel
