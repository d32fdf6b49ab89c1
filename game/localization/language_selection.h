// The two ways the player picks a language: the language page (one button per language,
// the current one highlighted; it closes on the back button) and, where a page offers one,
// a drop-down list of the languages' names.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/controls.h"
#include "game/native/stack_manager.h"

namespace kelvora {

class LanguageSelection : public kel::Behaviour {
 public:
  /// Child i is the button of language i.
  kel::Ref<kel::GameObject> Board;
  /// The buttons' sprites: every language, and the current one.
  std::shared_ptr<kel::Sprite> normaltx, hilighttx;
  /// The page's back-stack entry while it is open.
  std::shared_ptr<CallMethod> callMethod;

  /// Highlights the current language and, unless its own entry is already on top, puts the
  /// page on the back stack.
  void OnEnable() override;
  /// Each language button shows the normal sprite, the current language's the highlight.
  void HighLightButton();
  void OnLanguageSelect(int indx);
  /// Leaves the back stack, hides the page and gives the side promotion back its icon.
  void OnCloseClick();
};

class SelectLanguageHandler : public kel::Behaviour {
 public:
  /// Its options are the languages' names, in the table's column order.
  kel::Ref<kel::Dropdown> dropDownListMultiLanguage;

  /// Shows the current language and listens to the list's changes.
  void Awake() override;
  /// Chooses the language named by the list's caption.
  void SelectLanguage();
};

}  // namespace kelvora
