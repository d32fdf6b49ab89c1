// The scene builders' layout helpers.
#include "game/scenes/ui_build.h"

namespace kelvora::ui_build {

kel::Canvas& MakeCanvas(const std::string& name, int sortingOrder) {
  kel::GameObject* go = kel::GameObject::Create(name);
  auto* canvas = go->AddComponent<kel::Canvas>();
  canvas->sortingOrder = sortingOrder;
  auto* scaler = go->AddComponent<kel::CanvasScaler>();
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;
  return *canvas;
}

// Both anchors share one point, so the size delta is the rect's real size. Anchor {0.5, 1}, offset
// {0, -56} and size {230, 74} give a centre at y = -56 - 37 = -93, which leaves the top edge 56
// units below the parent's top.
kel::RectTransform& Rect(const std::string& name, kel::Transform& parent, kel::Vector2 anchor, kel::Vector2 offset,
                         kel::Vector2 size) {
  kel::RectTransform& rt = kel::CreateUiObject(name, parent);
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  // The pivot stays centred (so scale tweens grow from the middle): shift by half the size.
  rt.SetAnchoredPosition({offset.x + (0.5f - anchor.x) * size.x, offset.y + (0.5f - anchor.y) * size.y});
  return rt;
}

kel::RectTransform& Stretch(const std::string& name, kel::Transform& parent, float inset) {
  kel::RectTransform& rt = kel::CreateUiObject(name, parent);
  rt.SetAnchors({0, 0}, {1, 1});
  // With the anchors on opposite corners the size delta is relative to the parent: an inset of 10
  // gives -20, taken evenly from both sides because the rect stays centred.
  rt.SetSizeDelta({-2 * inset, -2 * inset});
  rt.SetAnchoredPosition({0, 0});
  return rt;
}

kel::Image& Picture(kel::RectTransform& rt, std::shared_ptr<kel::Sprite> sprite, kel::Color color) {
  auto* img = rt.gameObject().AddComponent<kel::Image>();
  img->sprite = std::move(sprite);
  img->color = color;
  return *img;
}

kel::Text& Label(kel::Transform& parent, const std::string& name, std::string text, int size, kel::TextAnchor alignment,
                 kel::Color color) {
  return AddText(Stretch(name, parent), std::move(text), size, alignment, color);
}

kel::Text& AddText(kel::RectTransform& rt, std::string text, int size, kel::TextAnchor alignment, kel::Color color) {
  auto* t = rt.gameObject().AddComponent<kel::Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->alignment = alignment;
  t->color = color;
  // The text lets clicks through to whatever lies beneath it, which a label on top of a button
  // relies on.
  t->raycastTarget = false;
  return *t;
}

kel::Button& MakeButton(kel::RectTransform& rt, std::shared_ptr<kel::Sprite> sprite, std::function<void()> onClick) {
  // The picture goes on the same object as the button, in its default white, so the sprite keeps
  // its own colours.
  Picture(rt, std::move(sprite));
  auto* b = rt.gameObject().AddComponent<kel::Button>();
  b->colors.selectedColor = {1.f, 1.f, 0.82f, 1};
  b->colors.highlightedColor = {1.f, 1.f, 0.9f, 1};
  // The button's own id is passed as the listener's owner, which ties the handler to it.
  b->onClick.Add(std::move(onClick), b->Id());
  return *b;
}

}  // namespace kelvora::ui_build
