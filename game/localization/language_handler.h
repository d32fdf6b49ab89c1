// LanguageHandler: the current language (its column in the text table, kept under
// "LanguageIndex"), the device language on the first run, text look-ups by key, and the
// observers it re-words when the language changes or a scene finishes loading.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kelvora {

class Observer;

class LanguageHandler : public kel::Behaviour {
 public:
  /// Enabled observers, in the order they registered.
  static inline std::vector<kel::Ref<Observer>> observers;
  /// True while a scene is being loaded (from the unloaded event to the loaded one), and at
  /// start: observers that appear meanwhile are filled when the load finishes.
  static inline bool isSceneLoading = true;
  static inline kel::Ref<LanguageHandler> _instance;

  /// The device's language as its English name ("German"); set from the platform by the
  /// scene, asked only while no language is stored.
  std::string deviceLanguage;

  /// The handler: the remembered one, else the first found among the loaded objects.
  static LanguageHandler* Instance();

  /// The stored index; one outside the table (or any while the table is empty) reads as 0.
  static int currentLanguageIndex();
  /// Stores `index` as written.
  static void setCurrentLanguageIndex(int index);

  /// The start-up choice: the device language while none is stored, else the stored one.
  void SetLanguageIndex();
  /// Chooses the language of that English name (any case); an unknown name stores nothing.
  void SetLanguageIndex(const std::string& language);
  /// Chooses the language by index (stored as written).
  void SetLanguageIndex(int indx);

  /// The text of `key` in the current language; "" when that language has no such key.
  static std::string GetCurrentLanguageText(const std::string& key);
  /// Sends every registered observer its text, in registration order.
  static void UpdateLanguageText();
  void OnLanguageChanged() { UpdateLanguageText(); }

  void Awake() override;
  void OnEnable() override;
  void Start() override { SetLanguageIndex(); }
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int loadedListener_ = 0, unloadedListener_ = 0;
};

/// A message the game passes as a key of the table (toasts, alerts): its text in the current
/// language, or the message itself where the table has none (a text made of several parts).
std::string Translated(const std::string& message);

}  // namespace kelvora
