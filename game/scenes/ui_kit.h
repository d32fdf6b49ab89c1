// Small helpers for scene builders that lay out UI: rects hung from an anchor, labels,
// plain and filled images, and buttons with a label.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

namespace kelvora::ui_kit {

/// A screen-space canvas laid out for 1280 × 720.
kel::GameObject* MakeCanvas(std::string name, int sortingOrder = 0);
/// A rect hung from `anchor` of its parent, its same corner or edge `position` away.
kel::RectTransform& Rect(std::string name, kel::Transform& parent, kel::Vector2 anchor, kel::Vector2 position, kel::Vector2 size);
/// A rect hung like Rect, drawn as a plain image of `color`.
kel::Image& Panel(std::string name, kel::Transform& parent, kel::Vector2 anchor, kel::Vector2 position, kel::Vector2 size,
                  kel::Color color);
/// A text filling its parent (less a margin).
kel::Text& Label(std::string name, kel::Transform& parent, std::string text, int size, kel::TextAnchor alignment,
                 kel::Color color = kel::Color::White());
/// A text in its own rect.
kel::Text& TextAt(std::string name, kel::Transform& parent, kel::Vector2 anchor, kel::Vector2 position, kel::Vector2 size,
                  std::string text, int fontSize, kel::TextAnchor alignment, kel::Color color = kel::Color::White());
/// A horizontal bar filled from the left, `amount` full.
kel::Image& Bar(std::string name, kel::Transform& parent, kel::Vector2 size, kel::Color color, float amount = 0.f);
/// A button of `color` with a centred label "Label".
kel::Button& ButtonAt(std::string name, kel::Transform& parent, kel::Vector2 anchor, kel::Vector2 position, kel::Vector2 size,
                      kel::Color color, std::string label, int fontSize = 24);

}  // namespace kelvora::ui_kit
