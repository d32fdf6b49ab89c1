// UI building helpers for the scene builders.
#include "game/scenes/ui_kit.h"

#include "game/scenes/ui_build.h"

namespace kelvora::ui_kit {

kel::GameObject* MakeCanvas(std::string name, int sortingOrder) {
  kel::GameObject* go = kel::GameObject::Create(std::move(name));
  go->AddComponent<kel::Canvas>()->sortingOrder = sortingOrder;
  go->AddComponent<kel::CanvasScaler>()->referenceResolution = {1280, 720};
  return go;
}

// The pivot stays centred (children laid out by stretching sit right only under centred
// pivots), so the position is shifted by half the size instead.
kel::RectTransform& Rect(std::string name, kel::Transform& parent, kel::Vector2 anchor, kel::Vector2 position, kel::Vector2 size) {
  kel::RectTransform& rt = kel::CreateUiObject(std::move(name), parent);
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition({position.x + (0.5f - anchor.x) * size.x, position.y + (0.5f - anchor.y) * size.y});
  return rt;
}

kel::Image& Panel(std::string name, kel::Transform& parent, kel::Vector2 anchor, kel::Vector2 position, kel::Vector2 size,
                  kel::Color color) {
  auto* image = Rect(std::move(name), parent, anchor, position, size).gameObject().AddComponent<kel::Image>();
  image->color = color;
  return *image;
}

kel::Text& Label(std::string name, kel::Transform& parent, std::string text, int size, kel::TextAnchor alignment, kel::Color color) {
  kel::RectTransform& rt = kel::CreateUiObject(std::move(name), parent);
  rt.SetAnchors({0, 0}, {1, 1});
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
  bar.raycastTarget = false;
  return bar;
}

kel::Button& ButtonAt(std::string name, kel::Transform& parent, kel::Vector2 anchor, kel::Vector2 position, kel::Vector2 size,
                      kel::Color color, std::string label, int fontSize) {
  kel::Image& image = Panel(std::move(name), parent, anchor, position, size, color);
  auto* button = image.gameObject().AddComponent<kel::Button>();
  Label("Label", image.transform(), std::move(label), fontSize, kel::TextAnchor::MiddleCenter);
  return *button;
}

}  // namespace kelvora::ui_kit
