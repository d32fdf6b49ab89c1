// The toast panel's slide.
#include "game/native/toast_popup_script.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "game/services/plugin_manager.h"

namespace kelvora {

// Keeps a single toast panel across scene loads and moves it with two delayed tweens. The object
// that is kept, or destroyed for a second panel, is the panel's parent when it has one, so the
// whole group shares one fate. ShowToast only moves the panel; the text is set through another
// bridge before it is called.
void ToastPopupScript::Awake() {
  kel::Transform* parent = transform().Parent();
  kel::GameObject& holder = parent ? parent->gameObject() : gameObject();
  if (Instance && Instance.Get() != this) {
    kel::Destroy(&holder);
    return;
  }
  Instance = this;
  kel::DontDestroyOnLoad(&holder);
}

void ToastPopupScript::Start() { panelRect = GetComponent<kel::RectTransform>(); }

void ToastPopupScript::ShowToast() {
  PluginManager* hub = PluginManager::Instance.Get();
  kel::TweenSystem* tweens = kel::TweenSystem::Current();
  if (!hub || !hub->toastPopUp || !tweens) return;
  // A toast may be asked for before Start has run, so the rectangle is looked up here as well.
  if (!panelRect) panelRect = GetComponent<kel::RectTransform>();
  if (!panelRect) return;
  gameObject().SetActive(true);
  // Both slides start now: up after 0.5 s, down again after 2 s.
  tweens->AnchoredTo(*panelRect, {.y = kShownY}, 0.5f, {.delay = 0.5f, .ease = kel::Ease::OutBack});
  tweens->AnchoredTo(*panelRect, {.y = kHiddenY}, 0.5f, {.delay = 2.f, .ease = kel::Ease::InBack});
}

void ToastPopupScript::hidetoast() { gameObject().SetActive(false); }

}  // namespace kelvora
