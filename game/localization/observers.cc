// The observers' registration and what each kind re-words or re-pictures.
#include "game/localization/observers.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/localization/language_handler.h"
#include "game/localization/text_reader.h"

namespace kelvora {
namespace {

std::shared_ptr<kel::Sprite> SpriteOfLanguage(const std::vector<std::shared_ptr<kel::Sprite>>& sprites,
                                              const std::string& owner) {
  const auto index = static_cast<std::size_t>(LanguageHandler::currentLanguageIndex());
  // With two sprites, indices 0 and 1 return a picture; index 2 is logged and gives null, on which
  // both callers leave their sprite unchanged.
  if (index < sprites.size()) return sprites[index];
  kel::Log::Error("LANGUAGE: \"" + owner + "\" has no picture for language " + std::to_string(index) +
                  "; it keeps the one it shows");
  return nullptr;
}

}  // namespace

void Observer::OnEnable() {
  LanguageHandler::observers.emplace_back(this);
  // During a load the observer only registers, and the handler's pass after the load words it.
  if (!LanguageHandler::isSceneLoading) OnLanguageChanged(LanguageHandler::GetCurrentLanguageText(key));
}

void Observer::OnDisable() {
  auto& list = LanguageHandler::observers;
  // Removing from the list is allowed in the middle of a re-wording pass, because
  // UpdateLanguageText walks a copy.
  list.erase(std::remove(list.begin(), list.end(), kel::Ref<Observer>(this)), list.end());
}

void TextObserver::OnLanguageChanged(const std::string& value) {
  // An empty value is written as well, so a key the language lacks blanks the mesh.
  if (kel::TextMesh* mesh = textHolder.Get()) mesh->text = value;
}

void UITextObserver::OnLanguageChanged(const std::string& value) {
  // Looked up afresh on every change, so whatever `textHolder` held before is replaced.
  textHolder = GetComponent<kel::Text>();
  if (kel::Text* text = textHolder.Get()) {
    text->text = value;
  } else if (auto* mesh = GetComponent<kel::TextMesh>()) {
    mesh->text = value;
  }
}

// The value is unused: the picture is chosen by language index, not by key.
void ImageObserver::OnLanguageChanged(const std::string&) {
  kel::Image* image = targetImg.Get();
  if (!image) return;
  if (auto sprite = SpriteOfLanguage(sourceSprites, Name())) image->sprite = std::move(sprite);
}

void SpriteeObserver::OnLanguageChanged(const std::string&) {
  kel::SpriteRenderer* renderer = targetImg.Get();
  if (!renderer) return;
  if (auto sprite = SpriteOfLanguage(sourceSprites, Name())) renderer->sprite = std::move(sprite);
}

UITextObserver& ObserveText(kel::Text& text, std::string key) {
  auto* observer = text.gameObject().AddComponent<UITextObserver>();
  observer->key = std::move(key);
  // Outside a scene build the observer was enabled (and filled) before it had its key.
  if (observer->IsActiveAndEnabled() && !LanguageHandler::isSceneLoading)
    observer->OnLanguageChanged(LanguageHandler::GetCurrentLanguageText(observer->key));
  return *observer;
}

void LocalizeTexts(kel::GameObject& root) {
  const TextReader* reader = TextReader::Instance.Get();
  if (!reader || reader->allLanguages.empty()) return;
  // The parser adds each accepted line's key to every language, so the first column's keys stand
  // for the whole table.
  const auto& keys = reader->allLanguages.front().keyValuePair;
  for (kel::Text* text : root.GetComponentsInChildren<kel::Text>(true)) {
    // Skipping texts that already have an observer lets a second call on the same root add no
    // duplicates.
    if (text->GetComponent<Observer>() || !keys.contains(text->text)) continue;
    text->bestFit = true;
    // Half the font size, but at least 10: size 40 may shrink to 20, size 14 only to 10.
    text->bestFitMinSize = std::max(10, text->fontSize / 2);
    // The key is passed by value, so it stays the same when the observer rewrites the text.
    ObserveText(*text, text->text);
  }
}

void ShowKey(kel::Text& text, const std::string& key) {
  if (auto* observer = text.GetComponent<UITextObserver>()) {
    // Set before the text is filled, so that later language changes look up the new key too.
    observer->key = key;
    observer->OnLanguageChanged(LanguageHandler::GetCurrentLanguageText(key));
    return;
  }
  // Written once and not followed on later language changes. Here an unknown key shows as itself,
  // while the observer path above shows an empty text.
  text.text = Translated(key);
}

}  // namespace kelvora
