// The UI controls' behaviour: tints by state, clicks, toggles and groups, slider values,
// drop-down lists and scroll views.
#include "engine/ui/controls.h"

#include <algorithm>
#include <cmath>

namespace kel {
namespace {

// Turns pointer events and setter calls into control state, visuals and listener calls. Pointer
// handlers set flags in Selectable, and each change re-derives one state from them and tints the
// target graphic to match. Toggle, Slider and Dropdown funnel changes through a private Set, which
// stores the value and refreshes the visuals before it invokes listeners, so a listener reads the
// new state. Accepted clicks go to the event system's log before the control acts on them.
void ReportClick(GameObject& go) {
  if (EventSystem* es = EventSystem::Current()) es->ReportClick(go);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Selectable

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  // Only the press is dropped. Hover and selection stay, so a control made interactable again
  // under the pointer shows as highlighted at once.
  if (!interactable) pressed_ = false;
  ApplyTint();
}

// The order of the tests is the priority: a control that is hovered, selected and pressed shows
// Pressed, and shows Selected once the press ends.
Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (selected_) return State::Selected;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  ApplyTint();
}

void Selectable::SetSelectedState(bool selected) {
  selected_ = selected;
  ApplyTint();
}

void Selectable::OnDisable() {
  // A disabled control gets no up or exit event, so flags left set here would still tint it when
  // it is enabled again.
  pressed_ = hovered_ = selected_ = false;
  if (Graphic* g = targetGraphic.Get()) g->SetTint(Color::White());
}

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  switch (CurrentState()) {
    case State::Normal: g->SetTint(colors.normalColor); break;
    case State::Highlighted: g->SetTint(colors.highlightedColor); break;
    case State::Pressed: g->SetTint(colors.pressedColor); break;
    case State::Selected: g->SetTint(colors.selectedColor); break;
    case State::Disabled: g->SetTint(colors.disabledColor); break;
  }
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

// Needs no interactable check, since it only clears the flag. It also arrives without a click when
// a scroll view takes over the drag.
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  ApplyTint();
}

// ---------------------------------------------------------------------------------------------
// Button

void Button::OnPointerClick(PointerEventData&) {
  // Events still reach a control whose interactable flag is off, so the click has to be refused
  // here.
  if (!IsInteractable()) return;
  // Reported before the listeners run, so the logged path is the one at the time of the click,
  // even if a listener changes the hierarchy.
  ReportClick(gameObject());
  onClick.Invoke();
}

// ---------------------------------------------------------------------------------------------
// Toggle and ToggleGroup

void Toggle::Awake() {
  Selectable::Awake();
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
  // Leaving first also means that joining the same group twice does not list the toggle twice.
  if (ToggleGroup* old = group_.Get())
    std::erase_if(old->toggles_, [this](const Ref<Toggle>& t) { return t.Get() == this; });
  group_ = group;
  if (!group) return;
  group->toggles_.push_back(this);
  // A joining toggle that is on wins. Toggles start on, so if three fresh ones join in turn, only
  // the last stays on.
  if (isOn_) group->NotifyToggleOn(*this, true);
}

void Toggle::Set(bool on, bool notify) {
  ToggleGroup* group = group_.Get();
  // A group that may not be switched off keeps its last toggle on.
  if (!on && isOn_ && group && !group->allowSwitchOff) {
    // The list includes this toggle. While another one is also on, its size is 2 and switching off
    // is allowed.
    auto others = group->ActiveToggles();
    if (others.size() == 1 && others[0] == this) return;
  }
  bool changed = on != isOn_;
  // Must be stored before the group is notified: the toggle being replaced may switch off only
  // because the group now counts two that are on.
  isOn_ = on;
  if (Graphic* g = graphic.Get()) g->SetEnabled(on);
  if (on && group) group->NotifyToggleOn(*this, notify);
  if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  ReportClick(gameObject());
  // For the last toggle on in a group without allowSwitchOff, the click is reported but Set
  // returns early, so listeners hear nothing.
  SetIsOn(!isOn_);
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const auto& ref : toggles_)
    if (Toggle* t = ref.Get(); t && t->IsOn()) on.push_back(t);
  return on;
}

void ToggleGroup::SetAllTogglesOff() {
  bool allow = allowSwitchOff;
  // Lifted for the loop, or the last toggle on would refuse to go off. Listeners run by the loop
  // see the flag as true.
  allowSwitchOff = true;
  for (Toggle* t : ActiveToggles()) t->SetIsOn(false);
  allowSwitchOff = allow;
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
  for (Toggle* t : ActiveToggles())
    if (t != &on) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
}

// ---------------------------------------------------------------------------------------------
// Slider

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  // Also works with min above max: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
  return mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::Set(float v, bool notify) {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN never equals itself, so if stored it would count as a change on every call.
  if (std::isnan(v)) v = lo;
  v = mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  bool changed = v != value_;
  value_ = v;
  // Runs even when the value is unchanged, so that a new range or direction shows.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  float t = NormalizedValue();
  auto set = [horizontal](Vector2 v, float value) {
    (horizontal ? v.x : v.y) = value;
    return v;
  };
  if (RectTransform* fill = fillRect.Get()) {
    Vector2 mn = fill->AnchorMin(), mx = fill->AnchorMax();
    // At t = 0.25 the bar spans 0 to 0.25, or 0.75 to 1 when reversed. Anchors across the slider
    // keep their values.
    fill->SetAnchors(set(mn, reversed ? 1 - t : 0), set(mx, reversed ? 1 : t));
  }
  if (RectTransform* handle = handleRect.Get()) {
    float at = reversed ? 1 - t : t;
    handle->SetAnchors(set(handle->AnchorMin(), at), set(handle->AnchorMax(), at));
  }
}

void Slider::SetFromPointer(Vector2 p) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const auto& c = rt->ScreenCorners();
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  Vector2 origin = c[0], axis = horizontal ? c[3] - c[0] : c[1] - c[0];
  float len2 = axis.x * axis.x + axis.y * axis.y;
  if (len2 <= 0) return;
  // Projects the pointer onto the slider's edge, so a rotated slider works too. With origin (100,
  // 50), axis (200, 0) and pointer (150, 70), t = 50 * 200 / 40000 = 0.25.
  float t = mathf::Clamp01(((p.x - origin.x) * axis.x + (p.y - origin.y) * axis.y) / len2);
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  // Uses the pointer's position, not its delta, so movement before the drag threshold is not lost.
  if (IsInteractable()) SetFromPointer(e.position);
}

// ---------------------------------------------------------------------------------------------
// Dropdown

void Dropdown::Set(int index, bool notify) {
  int n = static_cast<int>(options.size());
  // With no options the upper bound would be -1, below the lower one, which std::clamp does not
  // allow.
  index = n == 0 ? 0 : std::clamp(index, 0, n - 1);
  bool changed = index != value_;
  value_ = index;
  RefreshShownValue();
  if (changed && notify) onValueChanged.Invoke(index);
}

void Dropdown::RefreshShownValue() {
  // The options may have shrunk since the value was set; the caption is then blanked instead of
  // reading past the end.
  bool has = value_ >= 0 && value_ < static_cast<int>(options.size());
  if (Text* t = captionText.Get()) t->text = has ? options[static_cast<std::size_t>(value_)].text : "";
  if (Image* i = captionImage.Get()) i->sprite = has ? options[static_cast<std::size_t>(value_)].image : nullptr;
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  ReportClick(gameObject());
  IsExpanded() ? Hide() : Show();
}

void Dropdown::Show() {
  auto* own = GetComponent<RectTransform>();
  Canvas* canvas = own ? own->RootCanvas() : nullptr;
  if (IsExpanded() || !canvas) return;
  Transform& root = canvas->transform();
  float s = canvas->ScaleFactor();
  Rect screen = own->ScreenRect();
  // The button callbacks hold this reference and test it before use, as the list hangs under the
  // canvas and not under the dropdown.
  Ref<Dropdown> self(this);

  // The blocker sits under the list and over everything else: a click beside the list closes it.
  RectTransform& blocker = CreateUiObject("Blocker", root);
  blocker.SetAnchors({0, 0}, {1, 1});
  blocker.SetSizeDelta({0, 0});
  blocker.SetAnchoredPosition({0, 0});
  // Invisible, but needed: hit tests find only graphics.
  blocker.gameObject().AddComponent<Image>()->color = Color::Clear();
  blocker.gameObject().AddComponent<Button>()->onClick.Add([self] { if (self) self->Hide(); }, Id());

  // Screen pixels become canvas units: a dropdown 60 pixels high at scale 2 gives items of 30, and
  // three options a list of 90.
  float itemHeight = screen.height / s;
  RectTransform& list = CreateUiObject("Dropdown List", root);
  list.SetPivot({0.5f, 1});
  list.SetSizeDelta({screen.width / s, itemHeight * static_cast<float>(options.size())});
  // Offset from the screen's centre. With the pivot at the top middle, the list's top edge meets
  // the dropdown's bottom edge.
  list.SetAnchoredPosition({(screen.Center().x - static_cast<float>(Screen::Width()) * 0.5f) / s,
                            (screen.y - static_cast<float>(Screen::Height()) * 0.5f) / s});
  list.gameObject().AddComponent<Image>();
  for (std::size_t i = 0; i < options.size(); ++i) {
    RectTransform& item = CreateUiObject("Item " + std::to_string(i) + ": " + options[i].text, list.transform());
    item.SetAnchors({0, 1}, {1, 1});
    item.SetPivot({0.5f, 1});
    item.SetSizeDelta({0, itemHeight});
    item.SetAnchoredPosition({0, -itemHeight * static_cast<float>(i)});
    item.gameObject().AddComponent<Image>();
    int index = static_cast<int>(i);
    item.gameObject().AddComponent<Button>()->onClick.Add(
        [self, index] {
          if (!self) return;
          // Choosing the current option again closes the list without telling listeners.
          self->SetValue(index);
          self->Hide();
        },
        Id());
    RectTransform& label = CreateUiObject("Item Label", item.transform());
    label.SetAnchors({0, 0}, {1, 1});
    label.SetSizeDelta({0, 0});
    label.SetAnchoredPosition({0, 0});
    Text* text = label.gameObject().AddComponent<Text>();
    text->text = options[i].text;
    text->alignment = TextAnchor::MiddleLeft;
    text->raycastTarget = false;
  }
  blocker_ = &blocker.gameObject();
  list_ = &list.gameObject();
  // Lets pointers handled later in the same frame hit the new list.
  if (EventSystem* es = EventSystem::Current()) es->RefreshLayout();
}

void Dropdown::Hide() {
  for (Ref<GameObject>* part : {&list_, &blocker_}) {
    if (GameObject* go = part->Get()) {
      // Inactive objects are skipped by hit tests, so the part stops taking pointers at once.
      go->SetActive(false);
      Destroy(go);
    }
    part->Reset();
  }
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // The list and blocker are not children of the dropdown, so they would stay open without this.
  Hide();
}

// ---------------------------------------------------------------------------------------------
// ScrollRect

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

void ScrollRect::OnBeginDrag(PointerEventData&) { dragging_ = static_cast<bool>(content); }

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* c = content.Get();
  RectTransform* view = Viewport();
  if (!dragging_ || !c || !view) return;
  Canvas* canvas = c->RootCanvas();
  float s = canvas ? canvas->ScaleFactor() : 1.f;
  Vector2 d = e.delta * (1.f / s);
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  if (movementType == MovementType::Clamped) {
    // Content and viewport measured in the viewport's space (the content is its child).
    Rect v = view->LocalRect();
    Rect cr = c->LocalRect();
    Vector3 lp = c->transform().LocalPosition();
    auto clampAxis = [](float& delta, float cmin, float size, float vmin, float vsize) {
      float lo = cmin + delta, hi = lo + size;
      // Content at least as large as the view may leave no gap. With a view of 0 to 100 and
      // content from -190 to 110, a delta of -20 is cut to -10. At most one of the two corrections
      // applies.
      if (size >= vsize) {
        if (lo > vmin) delta -= lo - vmin;
        if (hi < vmin + vsize) delta += vmin + vsize - hi;
      } else {
        // Smaller content stays wholly inside the view instead.
        if (lo < vmin) delta += vmin - lo;
        if (hi > vmin + vsize) delta -= hi - (vmin + vsize);
      }
    };
    clampAxis(d.x, lp.x + cr.x, cr.width, v.x, v.width);
    clampAxis(d.y, lp.y + cr.y, cr.height, v.y, v.height);
  }
  c->SetAnchoredPosition(c->AnchoredPosition() + d);
  // Invoked for each handled drag step, even when clamping left the content where it was.
  onValueChanged.Invoke(c->AnchoredPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

}  // namespace kel
