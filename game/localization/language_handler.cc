// The current language and the re-wording of the observers.
#include "game/localization/language_handler.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "game/localization/observers.h"
#include "game/localization/text_reader.h"

namespace kelvora {

namespace {
const kel::RunStatic kSceneLoadingForTheRun(LanguageHandler::isSceneLoading);
}  // namespace

LanguageHandler* LanguageHandler::Instance() {
  // The search runs only while no handler is remembered, so a call made before Awake can still
  // find one. The result may be null, which callers check for.
  if (!_instance) _instance = kel::GameObject::FindObjectOfType<LanguageHandler>(true);
  return _instance.Get();
}

int LanguageHandler::currentLanguageIndex() {
  // The stored value is not corrected: with three languages a stored 3 reads as 0, yet the store
  // still holds 3.
  const int stored = kel::PreferenceStore::Current().GetInt(kKeyLanguageIndex, 0);
  // Any index may be stored; one the table does not have must not read past its languages.
  return stored >= 0 && stored < TextReader::numberOfLanguages ? stored : 0;
}

void LanguageHandler::setCurrentLanguageIndex(int index) {
  kel::PreferenceStore::Current().SetInt(kKeyLanguageIndex, index);
}

void LanguageHandler::Awake() { _instance = this; }

void LanguageHandler::OnEnable() {
  loadedListener_ = kel::SceneManager::SceneLoaded().Add(
      [](const kel::Scene&) {
        // Observers enabled during the load have only registered themselves; this pass words them.
        // Clearing the flag afterwards lets later ones fill themselves in their own OnEnable.
        UpdateLanguageText();
        isSceneLoading = false;
      },
      Id());
  unloadedListener_ = kel::SceneManager::SceneUnloaded().Add([](const kel::Scene&) { isSceneLoading = true; }, Id());
}

void LanguageHandler::OnDisable() {
  kel::SceneManager::SceneLoaded().Remove(loadedListener_);
  kel::SceneManager::SceneUnloaded().Remove(unloadedListener_);
}

void LanguageHandler::OnDestroy() {
  // Awake lets the newest handler take over `_instance`, so an older one destroyed later must
  // leave both the reference and the loading flag alone.
  if (_instance.Get() != this) return;
  _instance.Reset();
  isSceneLoading = true;  // the next handler starts as this one did
}

void LanguageHandler::SetLanguageIndex() {
  // The test is for the key, not its value, because a stored 0 is a real choice. An unmatched
  // device language stores nothing, so it is tried again at the next start.
  if (!kel::PreferenceStore::Current().HasKey(kKeyLanguageIndex)) SetLanguageIndex(deviceLanguage);
  else UpdateLanguageText();
}

void LanguageHandler::SetLanguageIndex(const std::string& language) {
  std::string wanted = language;
  // Header names are held in upper case, so "German" has to become "GERMAN" before the exact
  // comparison below.
  for (char& c : wanted)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (const TextReader* reader = TextReader::Instance.Get()) {
    for (int i = 0; i < TextReader::numberOfLanguages && i < static_cast<int>(reader->allLanguages.size()); ++i) {
      if (reader->allLanguages[static_cast<std::size_t>(i)].name == wanted) {
        setCurrentLanguageIndex(i);
        break;
      }
    }
  }
  UpdateLanguageText();
}

void LanguageHandler::SetLanguageIndex(int indx) {
  // The index is stored first because the re-wording reads it back through currentLanguageIndex.
  setCurrentLanguageIndex(indx);
  UpdateLanguageText();
}

std::string LanguageHandler::GetCurrentLanguageText(const std::string& key) {
  const TextReader* reader = TextReader::Instance.Get();
  if (!reader || reader->allLanguages.empty()) return {};
  const std::size_t index = static_cast<std::size_t>(currentLanguageIndex());
  if (index >= reader->allLanguages.size()) return {};
  const auto& texts = reader->allLanguages[index].keyValuePair;
  auto found = texts.find(key);
  return found == texts.end() ? std::string() : found->second;
}

std::string Translated(const std::string& message) {
  std::string text = LanguageHandler::GetCurrentLanguageText(message);
  // A key whose cell is empty in this language counts as missing too, so the message itself is
  // shown.
  return text.empty() ? message : text;
}

void LanguageHandler::UpdateLanguageText() {
  // A copy: an observer may switch another one off (or on) while it is re-worded.
  const std::vector<kel::Ref<Observer>> walk = observers;
  for (const kel::Ref<Observer>& ref : walk) {
    Observer* observer = ref.Get();
    // The copy may hold observers that were destroyed or switched off earlier in this pass; the
    // null check and the search in the live list leave those out.
    if (observer && std::find(observers.begin(), observers.end(), ref) != observers.end())
      observer->OnLanguageChanged(GetCurrentLanguageText(observer->key));
  }
}

}  // namespace kelvora
