// The parts every page of the game is made of: a dimmed cover over the screen, a card with its
// title ribbon, labels that show a key of the text table in the current language (shrinking
// to fit a longer language), and buttons with a drawn face and such a label.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/ui.h"

namespace kelvora::page {

/// A hidden page root over the whole of `parent` (a canvas): a dim that takes every pointer
/// event, so nothing below can be pressed while the page is open.
kel::RectTransform& Cover(kel::Transform& parent, std::string name);

/// A card of `size` centred in `page` (moved by `offset`), dressed as the menu's dialogs are,
/// with the title ribbon showing `titleKey`.
kel::RectTransform& Card(kel::Transform& page, kel::Vector2 size, const std::string& titleKey, kel::Vector2 offset = {});

/// A rect of `size` at `position` from the parent's centre.
kel::RectTransform& Place(kel::Transform& parent, std::string name, kel::Vector2 position, kel::Vector2 size);

/// A label filling `parent` that shows `key` (empty: no observer, the caller sets the text).
kel::Text& Label(kel::Transform& parent, std::string name, const std::string& key, int fontSize, kel::Color color,
                 kel::TextAnchor alignment = kel::TextAnchor::MiddleCenter);

/// The line under a card's title: `key`'s text, `y` above the card's centre.
kel::Text& Subtitle(kel::Transform& card, float y, float width, const std::string& key);

/// A button with `face` (the game's button art, 3 : 1) and the text of `key`.
kel::Button& Button(kel::Transform& parent, std::string name, const std::string& key, kel::Vector2 position,
                    kel::Vector2 size, const std::shared_ptr<kel::Sprite>& face, int fontSize = 30);

/// The round close button at the card's top-right corner, as the menu's pop-ups have it.
kel::Button& CloseButton(kel::Transform& card);

/// Adds `onClick` to `button`, dropped once `owner` is gone.
void OnClick(kel::Button& button, std::function<void()> onClick, const kel::Object& owner);

}  // namespace kelvora::page
