// The language page and the language drop-down.
#include "game/localization/language_selection.h"

#include "game/ads/bridge_manager_vantrel.h"
#include "game/ads/slider_menu_ad_handler.h"
#include "game/localization/language_handler.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "game/playgames/google_play_games_handler.h"

namespace kelvora {

void LanguageSelection::OnEnable() {
  // Done before the stack is looked at, so the highlight is right even when no stack is registered
  // or the entry is already on top.
  HighLightButton();
  StackManager* stack = StackManager::Registered.Get();
  if (!stack) return;
  if (callMethod && stack->Top() == callMethod) return;  // opened again while on top
  // The entry may outlive the page, so it holds a Ref and does nothing once the page is gone.
  callMethod = std::make_shared<CallMethod>(CallMethod{
      .MethodType = MethodType::NONPARAMETERIZED,
      .fun = [self = kel::Ref<LanguageSelection>(this)] {
        if (self) self->OnCloseClick();
      },
  });
  stack->Push(callMethod);
}

void LanguageSelection::HighLightButton() {
  kel::GameObject* board = Board.Get();
  if (!board) return;
  const int current = LanguageHandler::currentLanguageIndex();
  const auto& children = board->transform().Children();
  // The position among all children is the language index, so a child without an image is passed
  // over but still uses up its number.
  for (std::size_t i = 0; i < children.size(); ++i)
    if (auto* image = children[i]->gameObject().GetComponent<kel::Image>())
      image->sprite = static_cast<int>(i) == current ? hilighttx : normaltx;
}

void LanguageSelection::OnLanguageSelect(int indx) {
  if (LanguageHandler* handler = LanguageHandler::Instance()) handler->SetLanguageIndex(indx);
  // Must follow the choice, since it reads the index back from the store.
  HighLightButton();
  if (BridgeManager_Vantrel* bridge = BridgeManager_Vantrel::Instance.Get()) {
    const GooglePlayGamesHandler* playGames = GooglePlayGamesHandler::Instance.Get();
    // Without a play-games handler the bridge is told that nobody is signed in.
    bridge->OnSignInEvent(playGames && playGames->isSignIn);
  }
}

void LanguageSelection::OnCloseClick() {
  if (VantrelLibHandler_Vantrel::Instance)
    if (StackManager* stack = StackManager::Registered.Get()) stack->RemoveLast();
  gameObject().SetActive(false);
  if (SliderMenuAdHandler* promotion = SliderMenuAdHandler::Instance.Get()) promotion->ShowMoreGamesSideOff();
}

void SelectLanguageHandler::Awake() {
  kel::Dropdown* list = dropDownListMultiLanguage.Get();
  if (!list) return;
  // Set without notifying, so that showing the stored language is not taken for a new choice.
  list->SetValueWithoutNotify(LanguageHandler::currentLanguageIndex());
  // The new position is ignored; SelectLanguage works from the caption instead.
  list->onValueChanged.Add([self = kel::Ref<SelectLanguageHandler>(this)](int) {
    if (self) self->SelectLanguage();
  }, Id());
}

void SelectLanguageHandler::SelectLanguage() {
  kel::Dropdown* list = dropDownListMultiLanguage.Get();
  LanguageHandler* handler = LanguageHandler::Instance();
  if (!list || !handler || !list->captionText) return;
  // The name overload matches the caption against the table's header names, so the caption must
  // already show the new option here. A name the table lacks leaves the stored language as it was.
  handler->SetLanguageIndex(list->captionText->text);
}

}  // namespace kelvora
