// The pages' common parts.
#include "game/scenes/page_kit.h"

#include "game/localization/observers.h"
#include "game/art/ui_art.h"
#include "game/scenes/page_art.h"

namespace kelvora::page {

kel::RectTransform& Cover(kel::Transform& parent, std::string name) {
  kel::RectTransform& rect = kel::CreateUiObject(std::move(name), parent);
  // With the anchors on opposite corners, the size delta is the difference from the parent's size,
  // so zero keeps the cover as large as the canvas at any resolution.
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  rect.SetAnchoredPosition({0, 0});
  // The dim sits on the root object itself: the complete page and the loading overlay fetch this
  // Image from there to clear or darken it.
  rect.gameObject().AddComponent<kel::Image>()->color = {0.02f, 0.03f, 0.08f, 0.72f};
  rect.gameObject().SetActive(false);
  return rect;
}

// Sets no anchors, so measuring from the parent's centre rests on those CreateUiObject gives.
kel::RectTransform& Place(kel::Transform& parent, std::string name, kel::Vector2 position, kel::Vector2 size) {
  kel::RectTransform& rect = kel::CreateUiObject(std::move(name), parent);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

kel::RectTransform& Card(kel::Transform& page, kel::Vector2 size, const std::string& titleKey, kel::Vector2 offset) {
  kel::RectTransform& card = Place(page, "Card", offset, size);
  auto* face = card.gameObject().AddComponent<kel::Image>();
  // The art depends on height alone; slicing stretches it to the card's width.
  face->sprite = art::Card(static_cast<int>(size.y));
  face->type = kel::Image::Type::Sliced;
  // The menu's ribbon across the top edge, as its dialogs wear it.
  kel::RectTransform& ribbon = Place(card.transform(), "Ribbon", {0, size.y / 2 + 10}, {480, 120});
  // On a 440 high card the ribbon's centre is at 230, so it spans 170 to 290, standing 70 above
  // the card's top edge at 220.
  auto* image = ribbon.gameObject().AddComponent<kel::Image>();
  image->sprite = ArtLibrary::Get().ribbon;
  image->raycastTarget = false;
  kel::RectTransform& title = Place(ribbon.transform(), "Title", {0, 8}, {300, 56});
  Label(title.transform(), "Text", titleKey, 34, art::kInk);
  return card;
}

// The text fills its parent, so the parent's rect is the box that best fit shrinks the words into.
kel::Text& Label(kel::Transform& parent, std::string name, const std::string& key, int fontSize, kel::Color color,
                 kel::TextAnchor alignment) {
  kel::RectTransform& rect = kel::CreateUiObject(std::move(name), parent);
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  rect.SetAnchoredPosition({0, 0});
  auto& text = *rect.gameObject().AddComponent<kel::Text>();
  text.fontSize = fontSize;
  text.color = color;
  text.alignment = alignment;
  text.raycastTarget = false;
  // Another language's words may be longer than the English ones the page was laid out for.
  text.bestFit = true;
  // Half the size, but at least 10: 34 may shrink to 17, while 18 stops at 10 rather than 9.
  text.bestFitMinSize = std::max(10, fontSize / 2);
  if (!key.empty()) ObserveText(text, key);
  return text;
}

kel::Text& Subtitle(kel::Transform& card, float y, float width, const std::string& key) {
  return Label(Place(card, "Subtitle", {0, y}, {width, 44}).transform(), "Text", key, 28, art::kSoftInk);
}

kel::Button& Button(kel::Transform& parent, std::string name, const std::string& key, kel::Vector2 position,
                    kel::Vector2 size, const std::shared_ptr<kel::Sprite>& face, int fontSize) {
  kel::RectTransform& rect = Place(parent, std::move(name), position, size);
  rect.gameObject().AddComponent<kel::Image>()->sprite = face;
  // A 330 by 100 button gets a 274 by 60 caption raised by 4. WideButton finds this child by its
  // name to make room for an icon.
  kel::RectTransform& caption = Place(rect.transform(), "Caption", {0, size.y * 0.04f}, {size.x - 56, size.y * 0.6f});
  Label(caption.transform(), "Text", key, fontSize, art::kInk);
  return *rect.gameObject().AddComponent<kel::Button>();
}

kel::Button& CloseButton(kel::Transform& card) {
  auto* cardRect = card.gameObject().GetComponent<kel::RectTransform>();
  // The size is read once, so the card must have its final size before this call.
  const kel::Vector2 size = cardRect ? cardRect->SizeDelta() : kel::Vector2{600, 400};
  // On a 640 by 440 card the centre is {306, 206}, so the button reaches 24 past both edges.
  kel::RectTransform& rect = Place(card, "Close", {size.x / 2 - 14, size.y / 2 - 14}, {76, 76});
  rect.gameObject().AddComponent<kel::Image>()->sprite = ArtLibrary::Get().roundRed;
  kel::RectTransform& icon = Place(rect.transform(), "Icon", {0, 2}, {38, 38});
  auto* cross = icon.gameObject().AddComponent<kel::Image>();
  cross->sprite = ArtLibrary::Get().iconClose;
  cross->raycastTarget = false;
  return *rect.gameObject().AddComponent<kel::Button>();
}

// Adds to the listeners already there, so a pop-up's own handlers stay when the result page
// attaches its own.
void OnClick(kel::Button& button, std::function<void()> onClick, const kel::Object& owner) {
  button.onClick.Add(std::move(onClick), owner.Id());
}

}  // namespace kelvora::page
