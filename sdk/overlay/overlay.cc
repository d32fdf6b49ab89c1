// The service canvases and their widgets.
#include "sdk/overlay/overlay.h"

#include "engine/input/input.h"

namespace kel::sdk {
namespace overlay {

RectTransform& Box(Transform& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta,
                   Vector2 position, Color color) {
  RectTransform& rect = CreateUiObject(std::move(name), parent);
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetSizeDelta(sizeDelta);
  rect.SetAnchoredPosition(position);
  // Alpha 0 adds no Image and leaves a bare layout rect; Label uses this to put its Text on the
  // same object.
  if (color.a > 0) rect.gameObject().AddComponent<Image>()->color = color;
  return rect;
}

RectTransform& Cover(Transform& parent, std::string name, Color color) {
  RectTransform& rect = CreateUiObject(std::move(name), parent);
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  rect.SetAnchoredPosition({0, 0});
  rect.gameObject().AddComponent<Image>()->color = color;  // raycast target: blocks the game
  return rect;
}

Text& Label(Transform& parent, std::string name, int fontSize, Color color, TextAnchor alignment, Vector2 inset) {
  // On stretched anchors sizeDelta is added to the parent's size, so twice the inset is taken off:
  // an inset of {16, 8} gives {-32, -16}, 16 units free at each side and 8 above and below.
  RectTransform& rect = Box(parent, std::move(name), {0, 0}, {1, 1}, {-2 * inset.x, -2 * inset.y}, {0, 0}, Color::Clear());
  Text& text = *rect.gameObject().AddComponent<Text>();
  text.fontSize = fontSize;
  text.color = color;
  text.alignment = alignment;
  // The caption lets the pointer through, so a click on it lands on the button's image.
  text.raycastTarget = false;
  return text;
}

Button& MakeButton(Transform& parent, std::string name, const std::string& caption, Vector2 position, Vector2 size,
                   Color color, std::function<void()> onClick) {
  RectTransform& rect = Box(parent, std::move(name), {0.5f, 0}, {0.5f, 0}, size, position, color);
  Text& label = Label(rect.transform(), "Text", 26, color == kAccent ? Color::White() : kInk, TextAnchor::MiddleCenter,
                      {6, 4});
  label.text = caption;
  Button& button = *rect.gameObject().AddComponent<Button>();
  button.onClick.Add(std::move(onClick), rect.gameObject().Id());
  return button;
}

}  // namespace overlay

void OverlayPresenter::Update(const FrameTime& frame) {
  if (!root_) {
    GameObject* root = GameObject::Create(canvasName_);
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder_;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    DontDestroyOnLoad(root);
    root_ = root;
    Build(root->transform());
  }
  // Runs in the frame of the build too, so screens that Build left hidden take their state from
  // the service at once.
  Sync(frame);
}

void ServiceWindows::PreUpdate(const FrameTime&) {
  Engine& engine = Engine::Current();
  InputState& input = engine.Input();
  // Escape and the gamepad's B both stand for the phone's back button.
  if (!input.GetKeyDown(Key::Escape) && !input.GetGamepadButtonDown(GamepadButton::East)) return;
  // The highest sorting order among the open modal screens wins, so a native alert (1200) is
  // picked over an ad (1100); at equal orders the first one visited stays.
  OverlayPresenter* top = nullptr;
  engine.ForEachSystem<OverlayPresenter>([&top](OverlayPresenter& p) {
    if (p.HasModalScreen() && (!top || p.SortingOrder() > top->SortingOrder())) top = &p;
  });
  // Without a modal screen the press is left unconsumed for the game.
  if (!top) return;
  // Both are used up even if only one was pressed, and whether or not OnBackButton then does
  // anything.
  input.UseKeyDown(Key::Escape);
  input.UseGamepadButtonDown(GamepadButton::East);
  top->OnBackButton();
}

void ServiceWindows::LateUpdate(const FrameTime&) {
  Engine& engine = Engine::Current();
  bool away = false;
  engine.ForEachSystem<OverlayPresenter>([&away](OverlayPresenter& p) { away = away || p.ShowsOtherApp(); });
  // Only a change is posted: if a store page opens over the exit web view, `away` stays true until
  // both are closed, and the game gets one pause and one resume.
  if (away == away_) return;
  away_ = away;
  // Leaving: paused, then unfocused; coming back: resumed, then focused.
  engine.PostApplicationPause(away);
  engine.PostApplicationFocus(!away);
}

}  // namespace kel::sdk
