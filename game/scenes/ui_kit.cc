// UI building helpers for the scene builders.
#include "game/scenes/ui_kit.h"

#include "game/scenes/ui_build.h"

namespace kelvora::ui_kit {

// Unlike the MakeCanvas of ui_build, this leaves the scaler's width-or-height match at its default
// and returns the object, so callers parent to its transform.
kel::GameObject* MakeCanvas(std::string name, int sortingOrder) {
  kel::GameObject* go = kel::GameObject::Create(std::move(name));
  go->AddComponent<kel::Canvas>()->sortingOrder = sortingOrder;
  go->AddComponent<kel::CanvasScaler>()->referenceResolution = {1280, 720};
  return go;
}

kel::RectTransform& Rect(std::string name, kel::Transform& parent, kel::Vector2 anchor, kel::Vector2 position, kel::Vector2 size) {
  return ui_build::Rect(name, parent, anchor, position, size);
}

// The null sprite makes the image a flat colour. The image keeps its default raycast setting, so
// decoration has to switch it off itself.
kel::Image& Panel(std::string name, kel::Transform& parent, kel::Vector2 anchor, kel::Vector2 position, kel::Vector2 size,
                  kel::Color color) {
  return ui_build::Picture(Rect(std::move(name), parent, anchor, position, size), nullptr, color);
}

kel::Text& Label(std::string name, kel::Transform& parent, std::string text, int size, kel::TextAnchor alignment, kel::Color color) {
  kel::RectTransform& rt = ui_build::Stretch(name, parent);
  // Replaces the zero size delta from Stretch, leaving 8 units free at the left and right and 2 at
  // the top and bottom: a 240 by 70 button gets a 224 by 66 text area.
  rt.SetSizeDelta({-16, -4});
  return ui_build::AddText(rt, std::move(text), size, alignment, color);
}

kel::Text& TextAt(std::string name, kel::Transform& parent, kel::Vector2 anchor, kel::Vector2 position, kel::Vector2 size,
                  std::string text, int fontSize, kel::TextAnchor alignment, kel::Color color) {
  kel::RectTransform& rt = Rect(std::move(name), parent, anchor, position, size);
  return ui_build::AddText(rt, std::move(text), fontSize, alignment, color);
}

kel::Image& Bar(std::string name, kel::Transform& parent, kel::Vector2 size, kel::Color color, float amount) {
  kel::Image& bar = Panel(std::move(name), parent, {0.5f, 0.5f}, {0, 0}, size, color);
  bar.type = kel::Image::Type::Filled;
  bar.fillMethod = kel::Image::FillMethod::Horizontal;
  bar.SetFillAmount(amount);
  // A bar is for display, so it must not catch clicks meant for what is behind it.
  bar.raycastTarget = false;
  return bar;
}

kel::Button& ButtonAt(std::string name, kel::Transform& parent, kel::Vector2 anchor, kel::Vector2 position, kel::Vector2 size,
                      kel::Color color, std::string label, int fontSize) {
  // The coloured panel is what takes the click, as the label on it ignores raycasts. No handler is
  // attached here; the caller adds one to onClick.
  kel::Image& image = Panel(std::move(name), parent, anchor, position, size, color);
  auto* button = image.gameObject().AddComponent<kel::Button>();
  Label("Label", image.transform(), std::move(label), fontSize, kel::TextAnchor::MiddleCenter);
  return *button;
}

}  // namespace kelvora::ui_kit
