// Helpers the scene builders lay their pages out with: rects hung from an anchor, stretched
// rects, pictures, labels and buttons wired to a handler. Each returns what it made.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/ui.h"

namespace kelvora::ui_build {

/// A root canvas scaled from 1280 × 720, matching width and height alike.
kel::Canvas& MakeCanvas(const std::string& name, int sortingOrder);
/// A rect `size` big whose own `anchor` point sits at the parent's `anchor` point, moved by
/// `offset` (canvas units; y up).
kel::RectTransform& Rect(const std::string& name, kel::Transform& parent, kel::Vector2 anchor, kel::Vector2 offset,
                         kel::Vector2 size);
/// A rect filling its parent, `inset` in from each edge.
kel::RectTransform& Stretch(const std::string& name, kel::Transform& parent, float inset = 0);
/// An image on `rt`: a sprite (or a plain colour when null).
kel::Image& Picture(kel::RectTransform& rt, std::shared_ptr<kel::Sprite> sprite, kel::Color color = kel::Color::White());
/// A text on `rt` that takes no taps.
kel::Text& AddText(kel::RectTransform& rt, std::string text, int size,
                   kel::TextAnchor alignment = kel::TextAnchor::MiddleCenter, kel::Color color = kel::Color::White());
/// A label filling `parent`.
kel::Text& Label(kel::Transform& parent, const std::string& name, std::string text, int size,
                 kel::TextAnchor alignment = kel::TextAnchor::MiddleCenter, kel::Color color = kel::Color::White());
/// A button with its picture; `onClick` runs on each click (tied to the button's life).
kel::Button& MakeButton(kel::RectTransform& rt, std::shared_ptr<kel::Sprite> sprite, std::function<void()> onClick);

}  // namespace kelvora::ui_build
