// The star-rating pop-up, its stars, and the handler that opens it on the listed levels.
#include "game/native/rate_pop_up_vantrel.h"

#include <charconv>

#include "engine/core/log.h"
#include "game/native/rate_offers.h"
#include "game/record/game_data_handler.h"
#include "game/services/plugin_manager.h"
#include "game/services/server_data_handler.h"

namespace kelvora {
namespace {

// Runs the star pop-up from its opening to the player's answer. RatePopHandler activates it on an
// offered level, OnEnable resets it and puts it on the back stack, and each star's OnClickRate
// passes its index to OnStarTapped, which picks the answer button to show. The rate and thank-you
// answers hide the pop-up, mark the record as rated and report the page, while closing leaves the
// record unrated. The back-stack entry kept in backEntry_ has to leave the stack whenever the
// pop-up goes.
void MarkRated() {
  GameDataHandler* records = GameDataHandler::Instance.Get();
  if (records && records->GameData) records->GameData->isRated = true;
}

void ReportPage(const char* page) {
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->SetReachedPage(std::string(page));
}

void ShowObject(const kel::Ref<kel::GameObject>& object, bool shown) {
  if (kel::GameObject* go = object.Get()) go->SetActive(shown);
}

// Returns null for a missing star or one without children, and the callers skip it.
kel::GameObject* LitImage(const kel::Ref<kel::GameObject>& star) {
  kel::GameObject* go = star.Get();
  if (!go || go->transform().Children().empty()) return nullptr;
  return &go->transform().Children().front()->gameObject();
}

}  // namespace

void RatePopUp_Vantrel::OnDestroy() {
  if (Instance.Get() == this) Instance.Reset();
}

void RatePopUp_Vantrel::OnEnable() {
  const ServerDataHandler* data = ServerDataHandler::Instance.Get();
  // Without a loaded document the later button stays hidden.
  ShowObject(LaterButton, data && data->BaseData && data->BaseData->RatePopUp.isNotNowButton);
  for (const auto& star : Stars)
    if (kel::GameObject* lit = LitImage(star)) lit->SetActive(false);
  selectedStars = 0;
  if (StackManager* stack = StackManager::Registered.Get()) {
    // Pushes only when its own entry is not already on top, so enabling twice in a row does not
    // stack it twice.
    if (!backEntry_ || stack->Top() != backEntry_) {
      backEntry_ = std::make_shared<CallMethod>(CallMethod{
          .MethodType = MethodType::NONPARAMETERIZED,
          .fun = [self = kel::Ref<RatePopUp_Vantrel>(this)] {
            if (self) self->CloseButton(&self->gameObject());
          },
      });
      stack->Push(backEntry_);
    }
  }
}

void RatePopUp_Vantrel::OnDisable() {
  // An entry left behind would keep taking the back button once the pop-up is gone.
  if (StackManager* stack = StackManager::Registered.Get(); stack && backEntry_) std::erase(stack->pages, backEntry_);
  backEntry_.reset();
}

void RatePopUp_Vantrel::Hide(kel::GameObject* popUp) {
  // Hiding takes the entry off the back stack (OnDisable), wherever a host's entry put it.
  (popUp ? popUp : &gameObject())->SetActive(false);
  // The object hidden may be another one than this component's, so the clean-up is called
  // directly. If hiding has already run it, backEntry_ is null and this second call changes
  // nothing.
  OnDisable();
}

void RatePopUp_Vantrel::RateButtonClicked(kel::GameObject* popUp) {
  // Hiding comes first, so the back entry is gone before the store opens.
  Hide(popUp);
  MarkRated();
  ReportPage("New_RatePop_Rate_Button_Clicked");
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->RateUS();
}

void RatePopUp_Vantrel::ThankYouButtonClicked(kel::GameObject* popUp) {
  Hide(popUp);
  MarkRated();
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowToast("Thank You for Your Feedback");
  ReportPage("New_RatePop_Thankyou_Button_Clicked");
}

void RatePopUp_Vantrel::CloseButton(kel::GameObject* popUp) {
  Hide(popUp);
  ReportPage("New_RatePop_later_Button_Clicked");
}

void RatePopUp_Vantrel::EnableRate() {
  ShowObject(ThankYouButton, false);
  ShowObject(RateButton, true);
}

void RatePopUp_Vantrel::EnableThankYou() {
  ShowObject(RateButton, false);
  ShowObject(ThankYouButton, true);
}

void RatePopUp_Vantrel::OnStarTapped(int index) {
  // Index 2 is the third star: 3 chosen, thank-you button. Index 3 gives 4 and the rate button.
  selectedStars = index + 1;
  // One to three stars are thanked for in the game; only four or five go to the store.
  if (selectedStars < 4) EnableThankYou();
  else EnableRate();
  // All stars go dark first, so that going from five stars down to two also puts out the last
  // three.
  for (const auto& star : Stars)
    if (kel::GameObject* lit = LitImage(star)) lit->SetActive(false);
  // The second bound covers a star whose name gives an index beyond the list.
  for (int i = 0; i < selectedStars && i < static_cast<int>(Stars.size()); ++i)
    if (kel::GameObject* lit = LitImage(Stars[static_cast<std::size_t>(i)])) lit->SetActive(true);
}

void OnClickRate::Start() {
  if (kel::Button* b = button.Get())
    b->onClick.Add([self = kel::Ref<OnClickRate>(this)] {
      if (self) self->OnClick();
    }, Id());
}

void OnClickRate::OnClick() {
  const std::string& name = Name();
  int index = -1;
  auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
  // The whole name has to be a number: "3" passes, "Star3" fails to parse, "3 (1)" stops before
  // its end, and "-1" is refused as negative.
  if (error != std::errc() || end != name.data() + name.size() || index < 0) {
    kel::Log::Error("RATE: the star \"" + name + "\" is not named by its index; the tap is ignored");
    return;
  }
  RatePopUp_Vantrel* popUp = GetComponentInParent<RatePopUp_Vantrel>();
  // A star outside the pop-up's hierarchy falls back to the registered pop-up.
  if (!popUp) popUp = RatePopUp_Vantrel::Instance.Get();
  if (popUp) popUp->OnStarTapped(index);
}

void RatePopHandler::OnDestroy() {
  if (Instance.Get() == this) Instance.Reset();
}

void RatePopHandler::ShowRatePopUp(int levelNumber) {
  // Only activates the object; the reset and the back-stack entry follow from the pop-up's own
  // OnEnable.
  if (kel::GameObject* popUp = RatePopObj.Get(); popUp && RateOfferedAt(levelNumber)) popUp->SetActive(true);
}

}  // namespace kelvora
