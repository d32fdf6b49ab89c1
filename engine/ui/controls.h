// The UI's controls: buttons, toggles and their groups, drop-downs, sliders and scroll views.
// Each reacts to pointer events from the EventSystem and tells listeners on the main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics.h"

namespace kel {

/// Tints of a selectable's graphic per state (multiplied with the graphic's colour).
struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  /// While the keyboard or gamepad focus is on it.
  Color selectedColor{0.961f, 0.961f, 0.961f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
};

/// Base of the controls: interactable flag, pointer states and the tint of `targetGraphic`.
class Selectable : public Behaviour, public PointerDownHandler, public PointerUpHandler,
                   public PointerEnterHandler, public PointerExitHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  ColorBlock colors;
  /// The graphic tinted by state; the Graphic on this object when left null at Awake.
  Ref<Graphic> targetGraphic;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  /// Interactable, enabled and on an active object.
  bool IsInteractable() const { return interactable_ && IsActiveAndEnabled(); }
  State CurrentState() const;
  /// Whether the keyboard or gamepad focus is on it (EventSystem::SetSelectedGameObject).
  bool IsSelected() const { return selected_; }

  void Awake() override;
  void OnEnable() override { ApplyTint(); }
  void OnDisable() override;
  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  void OnPointerEnter(PointerEventData&) override;
  void OnPointerExit(PointerEventData&) override;

 protected:
  void ApplyTint();

 private:
  friend class EventSystem;
  void SetSelectedState(bool selected);
  bool selected_ = false;
  bool interactable_ = true;
  bool pressed_ = false, hovered_ = false;
};

class Button : public Selectable, public PointerClickHandler {
 public:
  /// Listeners run once per accepted click, in the order added.
  Event<> onClick;
  void OnPointerClick(PointerEventData&) override;
};

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
 public:
  /// Shown (enabled) while on.
  Ref<Graphic> graphic;
  /// Hears the new value whenever it changes.
  Event<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  /// Joins `group` (null leaves any group). A group keeps at most one of its toggles on.
  void SetGroup(ToggleGroup* group);
  ToggleGroup* Group() const { return group_.Get(); }

  void Awake() override;
  void OnPointerClick(PointerEventData&) override;

 private:
  void Set(bool on, bool notify);
  bool isOn_ = true;
  Ref<ToggleGroup> group_;
};

class ToggleGroup : public Behaviour {
 public:
  /// Whether clicking the toggle that is on may turn it off.
  bool allowSwitchOff = false;
  /// The group's toggles that are on (at most one after any change through the group).
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff();

 private:
  friend class Toggle;
  void NotifyToggleOn(Toggle& on, bool notify);
  std::vector<Ref<Toggle>> toggles_;
};

class Slider : public Selectable, public DragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Direction direction = Direction::LeftToRight;
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  /// Its anchors' max along the slider follow the value (the filled bar).
  Ref<RectTransform> fillRect;
  /// Its anchors along the slider sit at the value (the knob).
  Ref<RectTransform> handleRect;
  Event<float> onValueChanged;

  float Value() const { return value_; }
  /// Clamped to min … max (rounded with wholeNumbers); listeners hear real changes.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  /// The value as 0 … 1 between min and max.
  float NormalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

  void OnPointerDown(PointerEventData&) override;
  void OnDrag(PointerEventData&) override;

 private:
  void Set(float v, bool notify);
  void SetFromPointer(Vector2 screenPoint);
  void UpdateVisuals();
  float value_ = 0;
};

class Dropdown : public Selectable, public PointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
  };
  std::vector<OptionData> options;
  /// Shows the chosen option's text / image.
  Ref<Text> captionText;
  Ref<Image> captionImage;
  /// Hears the new index whenever the choice changes.
  Event<int> onValueChanged;

  int Value() const { return value_; }
  /// Clamped to the options; updates the caption; listeners hear real changes.
  void SetValue(int index) { Set(index, true); }
  void SetValueWithoutNotify(int index) { Set(index, false); }
  /// Puts the current option into the caption (after options change).
  void RefreshShownValue();

  /// Opens the option list: a full-screen "Blocker" (a click on it closes the list) and a
  /// "Dropdown List" under the dropdown with one button "Item i: text" per option.
  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }

  void OnPointerClick(PointerEventData&) override;
  void OnDisable() override;

 private:
  void Set(int index, bool notify);
  int value_ = 0;
  Ref<GameObject> list_, blocker_;
};

/// A scroll view: dragging moves `content` inside `viewport` (put a RectMask2D on the viewport
/// to clip). Game code may also move the content itself through its anchored position.
class ScrollRect : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  enum class MovementType { Unrestricted, Clamped };
  Ref<RectTransform> content;
  /// The visible area; this object's rect when null.
  Ref<RectTransform> viewport;
  bool horizontal = true, vertical = true;
  MovementType movementType = MovementType::Clamped;
  /// Hears the content's anchored position after each drag step.
  Event<Vector2> onValueChanged;

  bool IsDragging() const { return dragging_; }
  void OnBeginDrag(PointerEventData&) override;
  void OnDrag(PointerEventData&) override;
  void OnEndDrag(PointerEventData&) override;

 private:
  RectTransform* Viewport() const;
  bool dragging_ = false;
};

/// The focus mark: keeps its own rect over the selected control (with `padding` canvas units
/// around it) and its graphic shown only while the keyboard or gamepad moves the focus. Put it
/// on a direct child of a root canvas that draws above the pages, with an Image (a frame
/// sprite) that is not a raycast target.
class FocusFrame : public Behaviour {
 public:
  float padding = 8;
  void LateUpdate() override;
};

}  // namespace kel
