// Observers: small components that each hold one key of the text table and re-word (or
// re-picture) one thing on screen whenever the language changes or a scene finishes loading.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/graphics.h"

namespace kelvora {

class Observer : public kel::Behaviour {
 public:
  /// The text table's key this observer shows.
  std::string key;

  /// Shows `value`, the key's text in the current language.
  virtual void OnLanguageChanged(const std::string& value) = 0;

  /// Registers; outside a scene load it is filled at once.
  void OnEnable() override;
  /// Leaves the list of observers.
  void OnDisable() override;
};

/// A 3D text mesh.
class TextObserver : public Observer {
 public:
  kel::Ref<kel::TextMesh> textHolder;
  void OnLanguageChanged(const std::string& value) override;
};

/// A 3D text mesh of a UI built in the world; it words its mesh as TextObserver does.
class UITextObserver3D : public TextObserver {};

/// The UI text on its own object, else the 3D text mesh there.
class UITextObserver : public Observer {
 public:
  kel::Ref<kel::Text> textHolder;
  void OnLanguageChanged(const std::string& value) override;
};

/// A UI image whose sprite follows the language (one sprite per language, in column order).
class ImageObserver : public Observer {
 public:
  kel::Ref<kel::Image> targetImg;
  std::vector<std::shared_ptr<kel::Sprite>> sourceSprites;
  void OnLanguageChanged(const std::string& value) override;
};

/// A sprite renderer whose sprite follows the language.
class SpriteeObserver : public Observer {
 public:
  kel::Ref<kel::SpriteRenderer> targetImg;
  std::vector<std::shared_ptr<kel::Sprite>> sourceSprites;
  void OnLanguageChanged(const std::string& value) override;
};

/// Puts a UITextObserver with `key` on the object of `text`, which then always shows that
/// key's text in the current language. Returns the observer.
UITextObserver& ObserveText(kel::Text& text, std::string key);

/// Every UI text under `root` (hidden ones too) whose words are a key of the loaded table gets
/// an observer of that key, and shrinks to fit its rect when a language's words run longer.
/// Scene builders call it once their canvas is laid out; texts made of numbers or names are
/// left alone.
void LocalizeTexts(kel::GameObject& root);

/// Shows `key` in `text` from now on: its observer (when it has one) takes the new key, else
/// the text is written in the current language.
void ShowKey(kel::Text& text, const std::string& key);

}  // namespace kelvora
