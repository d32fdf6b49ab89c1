// The options page: the desktop options on one card (each row steps its value with the arrows
// either side of it), the controls on a second card (press an action's key button, then the new
// key), and buttons to the language page. Opens over any scene; every change is stored and put
// into effect at once. The back button closes the controls card, then the page; while the page
// waits for a key it cancels the wait.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/graphics.h"
#include "game/localization/observers.h"
#include "game/native/stack_manager.h"
#include "game/options/desktop_options.h"

namespace kelvora {

class OptionsPage : public kel::Behaviour {
 public:
  /// The page open over the current scene; null when none is.
  static inline kel::Ref<OptionsPage> Instance;

  // --- Scene references ---
  kel::Ref<kel::GameObject> optionsCard, controlsCard;
  /// Each option row's value text, by OptionId.
  std::array<kel::Ref<kel::Text>, static_cast<std::size_t>(OptionId::Count)> values;
  /// Each action's key text and key button picture, in kControlActions order.
  std::vector<kel::Ref<kel::Text>> keyTexts;
  std::vector<kel::Ref<kel::Image>> keyButtons;
  std::shared_ptr<kel::Sprite> keyNormal, keyWaiting;
  /// The language page this page opens (built beside it).
  kel::Ref<kel::GameObject> languagePage;

  /// The options as shown.
  DesktopOptions options;

  void Awake() override { Instance = this; }
  /// Reads the options in effect, shows the options card and takes the back button.
  void OnEnable() override;
  void OnDisable() override;
  /// Reads a key while one is awaited; follows full screen switched with F11.
  void Update() override;

  /// Moves option `id` one choice up (1) or down (-1), stores and applies it.
  void Step(OptionId id, int step);
  void ShowControls();
  void ShowOptions();
  void OnLanguageClick();
  /// Hides the page (the back button's action on the options card).
  void OnCloseClick();
  /// Waits for the key of action `index` of kControlActions.
  void BeginCapture(int index);
  void CancelCapture();
  void OnResetControls();
  /// The action whose key is awaited, -1 for none.
  int Capturing() const { return capturing_; }
  /// Every value and key shown again.
  void Refresh();

 private:
  void Back();
  void EndCapture();
  std::shared_ptr<CallMethod> callMethod_, captureMethod_;
  int capturing_ = -1;
  long long captureFrom_ = 0;  // the first frame whose key presses count
};

/// Words the options page's values again when the language changes (its key is the title's).
class OptionValuesObserver : public Observer {
 public:
  kel::Ref<OptionsPage> page;
  void OnLanguageChanged(const std::string& value) override;
};

/// A label whose text-table key holds "{Action}" marks (say "{Run}: run"): each is shown as the
/// key the action is bound to now, in the current language's words around it.
class KeyHintObserver : public Observer {
 public:
  kel::Ref<kel::Text> textHolder;
  void OnLanguageChanged(const std::string& value) override;
};

/// `text` with each "{Action}" of the game's controls replaced by its key's name.
std::string FillKeyNames(std::string text);

}  // namespace kelvora
