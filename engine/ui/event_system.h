// Pointer events for the UI: the mouse's left button and touches become down, up, click and
// drag events on the topmost hit element, delivered on the main thread in the frame's
// PreUpdate (before behaviours' Update).
//
// Hit-testing: the last-drawn active, enabled Graphic with `raycastTarget` whose rect (and
// clip rect) holds the pointer is hit, whether or not anything on it reacts; so a disabled
// button on top blocks what lies below. From the hit object an event goes up the parents to the
// first component that handles that event. A click is sent when the pointer goes up over the
// same click handler it went down on, and not after a drag was taken by another handler.
//
// Focus navigation: the keyboard's arrows and the gamepad's d-pad (or left stick) move a
// selection between the controls that a tap could reach, towards the pressed direction;
// Enter or the gamepad's A (south) button presses the selected control as a tap would. The
// first such key with nothing selected selects the control nearest the screen's centre.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/ui/rect_transform.h"

namespace kel {

class Graphic;
class Selectable;

struct PointerEventData {
  /// -1 for the mouse; a touch's finger id otherwise.
  int pointerId = -1;
  /// Screen pixels from the bottom-left.
  Vector2 position;
  /// Movement since the previous frame, screen pixels.
  Vector2 delta;
  Vector2 pressPosition;
  Ref<GameObject> pointerPress;   // the object that took the down (or click) event
  Ref<GameObject> pointerDrag;    // the object taking the drag
  Ref<GameObject> hit;            // the object under the pointer (its graphic), or null
  bool dragging = false;
};

// Handlers: a component derives from the ones it wants. Called on the main thread.
class PointerDownHandler { public: virtual ~PointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
class PointerUpHandler { public: virtual ~PointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
class PointerClickHandler { public: virtual ~PointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
class PointerEnterHandler { public: virtual ~PointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
class PointerExitHandler { public: virtual ~PointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
class BeginDragHandler { public: virtual ~BeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
class DragHandler { public: virtual ~DragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
class EndDragHandler { public: virtual ~EndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };

/// Listener lists for objects that only want to hear pointer events (no subclassing).
class EventTrigger : public Behaviour, public PointerDownHandler, public PointerUpHandler,
                     public PointerClickHandler, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  Event<const PointerEventData&> pointerDown, pointerUp, pointerClick, beginDrag, drag, endDrag;
  void OnPointerDown(PointerEventData& e) override { pointerDown.Invoke(e); }
  void OnPointerUp(PointerEventData& e) override { pointerUp.Invoke(e); }
  void OnPointerClick(PointerEventData& e) override { pointerClick.Invoke(e); }
  void OnBeginDrag(PointerEventData& e) override { beginDrag.Invoke(e); }
  void OnDrag(PointerEventData& e) override { drag.Invoke(e); }
  void OnEndDrag(PointerEventData& e) override { endDrag.Invoke(e); }
};

/// The engine system that lays out the canvases and delivers pointer events. Add one:
/// `engine.AddSystem(std::make_unique<EventSystem>())`; reach it with `EventSystem::Current()`.
class EventSystem : public System {
 public:
  /// Screen pixels a pressed pointer must move before a drag begins.
  float dragThreshold = 10;

  /// The running engine's event system, or null when none was added.
  static EventSystem* Current();

  void PreUpdate(const FrameTime& frame) override;
  void LateUpdate(const FrameTime& frame) override;

  /// The topmost raycast-target graphic's object under screen point `p`, from the latest
  /// layout; null when none.
  GameObject* RaycastAt(Vector2 p) const;
  /// Lays the canvases out again now (after building a page mid-frame, in tests).
  void RefreshLayout();
  /// What to draw this frame, back to front (laid out in LateUpdate, and in PreUpdate when the
  /// scene's make-up or the screen's size changed since).
  const std::vector<DrawItem>& DrawList() const { return drawList_; }

  /// Sends a click to `target`'s click handler as a tap on it would (the autoplay's and
  /// tests' shortcut); false when nothing there handles clicks.
  bool Click(GameObject& target);

  /// Every accepted click of the run, as the clicked object's path ("Canvas/Panel/Play").
  const std::vector<std::string>& ClickLog() const { return clickLog_; }
  /// Fired for each accepted click with the object's path.
  Event<const std::string&> clicked;
  /// Called by click handlers that acted on a click (a button that is interactable).
  void ReportClick(GameObject& target);

  /// "Canvas/Panel/Play": the names from the root down.
  static std::string PathOf(const GameObject& object);

  // --- Focus navigation (keyboard and gamepad) ---
  /// Whether arrows, d-pad, Enter and A move and press the selection (a driving scene may
  /// turn it off while the arrows steer).
  bool sendNavigationEvents = true;
  /// The selected control's object, or null (also once it is destroyed).
  GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
  /// Selects `object`'s Selectable (null clears the selection).
  void SetSelectedGameObject(GameObject* object);
  /// True from a navigation key until the mouse moves, while the selected control is one a tap
  /// could reach (not hidden or covered by a pop-up): the time to show where the focus is.
  bool NavigationVisible() const;
  /// The controls navigation can reach now: interactable Selectables that a tap on their
  /// centre would press, in drawing order (from the latest layout).
  std::vector<Selectable*> NavigableSelectables() const;
  /// The control reached from `from` by moving in screen direction `dir`, or null.
  Selectable* FindSelectable(const Selectable& from, Vector2 dir) const;
  /// Moves the selection one step in `dir` as an arrow key would; selects the control
  /// nearest the centre when there is no reachable selection. True when a control is selected.
  bool Navigate(Vector2 dir);
  /// Presses the selected control as Enter would (selecting one first when none is); true
  /// when a control took the press.
  bool Submit();

 private:
  struct Pointer {
    PointerEventData data;
    Ref<GameObject> clickHandler;
    Ref<GameObject> hovered;
    bool pressed = false;
    bool eligibleForClick = false;
  };
  void ProcessPress(Pointer& p, Vector2 position);
  void ProcessMove(Pointer& p, Vector2 position);
  void ProcessRelease(Pointer& p, Vector2 position);
  void ProcessHover(Pointer& p, Vector2 position);
  void ProcessNavigation();
  bool IsNavigable(const Selectable& s) const;
  Selectable* SelectedSelectable() const;
  Selectable* NearestToCentre() const;

  UiLayout layout_;
  std::vector<DrawItem> drawList_;
  // What the last full layout was made for: the scene's make-up and arrangement, and the
  // screen's size.
  std::uint64_t laidOutMakeUp_ = ~0ull, laidOutArrangement_ = ~0ull;
  int laidOutWidth_ = -1, laidOutHeight_ = -1;
  Pointer mouse_;
  std::vector<Pointer> touches_;
  std::vector<std::string> clickLog_;
  Ref<GameObject> selected_;
  bool navigationVisible_ = false;
  Vector2 lastMouse_;
  Vector2 stickHeld_;  // the left stick's direction last frame, for one step per push
};

/// The first component of type `Handler` on `object` or its parents (enabled behaviours of
/// active objects only), or null.
template <class Handler>
Handler* FindHandlerUpwards(GameObject* object) {
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->Parent()) {
    for (auto& c : t->gameObject().Components()) {
      auto* b = ComponentCast<Behaviour>(c.get());
      if (!b || b->IsDestroying() || !b->IsActiveAndEnabled()) continue;
      if (auto* h = ComponentCast<Handler>(c.get())) return h;
    }
  }
  return nullptr;
}

}  // namespace kel
