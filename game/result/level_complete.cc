// The level's result controller: the level-complete page with its pay, counters and damage
// assessment, the rewarded offers, next and retry with the share and rate pop-ups, the fail and
// pause pages, and every way out of the level.
#include "game/result/level_complete.h"

#include <algorithm>
#include <string>

#include "engine/app/application.h"
#include "engine/core/context.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/gameplay/r_vehicle_starter.h"
#include "game/gameplay/stunt_triggers.h"
#include "game/menu/menu.h"
#include "game/menu/purchase_checr.h"
#include "game/native/rate_offers.h"
#include "game/native/stack_manager.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "game/services/plugin_manager.h"
#include "game/services/server_data_handler.h"

namespace kelvora {
namespace {

const kel::RunStatic kPageForTheRun(LevelComplete::obj);
const kel::RunStatic kCarSoundsForTheRun(LevelComplete::playercarsounds);

constexpr float kPopUpDelay = 0.5f;       // seconds from next / retry to a due pop-up
constexpr float kCashRefreshDelay = 0.5f;  // seconds from a focus change to the cash refresh
constexpr float kLoadingShown = 1.f;      // seconds the loading overlay stays after the start

void SetActive(const kel::Ref<kel::GameObject>& go, bool active) {
  if (kel::GameObject* g = go.Get()) g->SetActive(active);
}

bool IsShown(const kel::Ref<kel::GameObject>& go) { return go && go->ActiveSelf(); }

void Write(const kel::Ref<kel::Text>& text, int value) {
  if (kel::Text* t = text.Get()) t->text = std::to_string(value);
}

void HideDrivingControls() {
  if (RVehicleStarter* registry = RVehicleStarter::obj.Get()) SetActive(registry->mobilecontrols, false);
}

// The entry animations: the title, the cash and damage groups and the next button grow in one
// after another, and the like and more-games buttons rise from below the screen.
void AnimateEntry(const LevelComplete& page) {
  kel::TweenSystem* tw = kel::TweenSystem::Current();
  if (!tw) return;
  // Move-from tweens end where the buttons stand: lay the page out first.
  if (kel::EventSystem* events = kel::EventSystem::Current()) events->RefreshLayout();
  const kel::Axes zero{.x = 0.f, .y = 0.f, .z = 0.f};
  const auto grow = [&](const kel::Ref<kel::GameObject>& go, float delay) {
    if (kel::GameObject* g = go.Get()) tw->ScaleFrom(*g, zero, 0.25f, {.delay = delay, .ease = kel::Ease::InOutExpo});
  };
  grow(page.AwesomeImage, 0.1f);
  grow(page.cashBtn, 0.15f);
  grow(page.damageSet, 0.2f);
  if (kel::GameObject* group = page.nxtbtns.Get(); group && !group->transform().Children().empty())
    tw->ScaleFrom(group->transform().GetChild(0).gameObject(), zero, 0.25f, {.delay = 0.25f, .ease = kel::Ease::InOutExpo});
  for (const auto* go : {&page.flikeBtn, &page.TryMoreBtn})
    if (kel::GameObject* g = go->Get()) tw->MoveFrom(*g, {.y = -1500.f}, 0.25f, {.delay = 0.3f, .ease = kel::Ease::InOutExpo});
}

// The gauge's needle points from the left end (no damage) to the right end (wrecked); it
// swings up from rest to the damage as the page opens.
void SweepNeedle(kel::GameObject& needle, int damage) {
  const float rest = 90.f, target = 90.f - 180.f * static_cast<float>(std::clamp(damage, 0, 100)) / 100.f;
  const auto turn = [ref = kel::Ref<kel::GameObject>(&needle)](float deg) {
    if (kel::GameObject* n = ref.Get()) n->transform().SetLocalRotation(kel::Quaternion::Euler(0.f, 0.f, deg));
  };
  kel::TweenSystem* tw = kel::TweenSystem::Current();
  if (!tw) return turn(target);
  turn(rest);
  tw->ValueTo(needle, rest, target, 0.9f, turn, {.delay = 0.35f, .ease = kel::Ease::OutBack});
}

}  // namespace

LevelComplete::LevelComplete() {
  RegisterMessage("ShowSharePopup", &LevelComplete::ShowSharePopup);
  RegisterMessage("ShowRatePoup", &LevelComplete::ShowRatePoup);
  RegisterMessage("UpdateCash", &LevelComplete::UpdateCash);
  RegisterMessage("LoadingFalse", &LevelComplete::LoadingFalse);
}

void LevelComplete::Awake() {
  // The vehicles reach the page's buttons as soon as they exist; Start registers again.
  obj = this;
}

void LevelComplete::Start() {
  SetActive(LCPage, false);
  obj = this;
  bgmusic = kel::GameObject::Find("BGMusic");
  Menu::loadedlevelname = kel::SceneManager::GetActiveScene().name;
  Invoke("LoadingFalse", kLoadingShown);
}

void LevelComplete::OnDestroy() {
  if (obj.Get() == this) obj.Reset();
}

void LevelComplete::OnApplicationFocus(bool) {
  if (kel::Button* button = doublereward.Get()) button->SetInteractable(!_isplayeed);
  Invoke("UpdateCash", kCashRefreshDelay);
}

// ---------------------------------------------------------------------------------------------
// The level-complete page

void LevelComplete::ShowCompletenFx() {
  SetActive(completefx, true);
  ShowLCPage();
}

void LevelComplete::ShowLCPage() {
  // The page's writes (cash, counts, damage) go to the disk together, in one commit.
  kel::PreferenceStore::Batch writes(kel::PreferenceStore::Current());
  _isplayeed = false;
  SetActive(LCPage, true);
  HideDrivingControls();
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowLevelCompletedInterstitialAd();
  AnimateEntry(*this);
  Write(bonuscash, earnedStuntCash);
  GameManager::AddCash(earnedStuntCash);
  const int cash = GameManager::GetAvailableCash();
  Write(availablecash, cash);
  Write(totalcash, cash);
  SetActive(bgmusic, false);
  SetActive(playercarsounds, false);
  SetCountInc();
  if (damagetxt && damageneedle) {
    const int r = kel::Random::Range(20, 50);
    const std::string& vehicle = PurchaseChecr::vname;
    // The stored damage grows by its own amount plus r (capped at 100 by the store).
    GameManager::SetVehDamage(vehicle, GameManager::GetVehDamage(vehicle) + r);
    const int d = GameManager::GetVehDamage(vehicle);
    damagetxt->text = std::to_string(d) + " %";
    if (kel::Image* bar = damageBar.Get()) bar->SetFillAmount(static_cast<float>(d) / 100.f);
    SweepNeedle(*damageneedle, d);
    GameManager::SetRampJumpCount(GameManager::RampJumpCount() + 1);
  }
  if (kel::TweenSystem* tw = kel::TweenSystem::Current(); tw && doubleRewardbtn)
    tw->PunchScale(*doubleRewardbtn, {0.15f, 0.15f, 0.f}, 1.f,
                   {.delay = 1.5f, .loop = kel::LoopType::Restart, .space = kel::Space::Local});
}

int LevelComplete::GetLCCount() {
  kel::PreferenceStore& store = kel::PreferenceStore::Current();
  const int count = store.GetInt(kKeyStuntCount, 0);
  if (!store.HasKey(kKeyStuntCount)) store.SetInt(kKeyStuntCount, 0);
  return count;
}

void LevelComplete::SetCountInc() { kel::PreferenceStore::Current().SetInt(kKeyStuntCount, GetLCCount() + 1); }

void LevelComplete::UpdateCash() {
  const int cash = GameManager::GetAvailableCash();
  Write(totalcash, cash);
  Write(availablecash, cash);
}

void LevelComplete::Reward2X() {
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowRewardedVideoAd(RewardType_Vantrel::DoubleReward);
  _isplayeed = true;
}

void LevelComplete::FreeCashClick() {
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowRewardedVideoAd(RewardType_Vantrel::Coins);
}

// Next and retry ask the same: the count already holds this level.
void LevelComplete::MovesOnOrOffers() {
  const int c = GetLCCount();
  bool shown = false;
  if (PluginManager::Instance && ShareOfferedAt(c)) {
    Invoke("ShowSharePopup", kPopUpDelay);
    shown = true;
  }
  if (RateOfferedAt(c)) {
    Invoke("ShowRatePoup", kPopUpDelay);
    return;
  }
  if (!shown) MoveToGame();
}

void LevelComplete::OnNextClick() { MovesOnOrOffers(); }
void LevelComplete::OnRetryClick() { MovesOnOrOffers(); }

void LevelComplete::ShowSharePopup() {
  const ServerDataHandler* data = ServerDataHandler::Instance.Get();
  if (kel::Text* text = sharetext.Get(); text && data && data->BaseData) text->text = data->BaseData->SharePopUp.message;
  SetActive(sharepopup, true);
}

void LevelComplete::ShowRatePoup() { SetActive(ratepopup, true); }

void LevelComplete::RateNShareCLose() {
  SetActive(ratepopup, false);
  SetActive(sharepopup, false);
  MoveToGame();
}

void LevelComplete::OnShareClickOnPopup() {
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->NativeShare(NativeShare::FACEBOOK);
  RateNShareCLose();
}

void LevelComplete::OnRateClickOnPopup() { RateNShareCLose(); }

void LevelComplete::OnShareClick() {
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->NativeShare(NativeShare::FACEBOOK);
}

void LevelComplete::MoveToGame() {
  GameManager::replay = false;
  ResetVars();
  kel::SceneManager::LoadScene(Menu::loadedlevelname);
}

void LevelComplete::ResetVars() { EnterStartStunts::startedstunts = false; }

void LevelComplete::SetScreenShot(std::shared_ptr<kel::Sprite> picture) {
  kel::Image* slot = screenshot.Get();
  if (!slot) return;
  slot->sprite = std::move(picture);
  // The slot stays clear over its frame until it has a picture.
  slot->color = slot->sprite ? kel::Color::White() : kel::Color{1, 1, 1, 0};
}

// ---------------------------------------------------------------------------------------------
// Fail, pause and navigation

void LevelComplete::ShowLevelFail() {
  SetActive(LevelFailBg, true);
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowLevelFailedInterstitialAd();
}

void LevelComplete::OnPauseClick() {
  if (IsShown(pausePage)) {
    SetActive(pausePage, false);
    kel::Time::SetTimeScale(1.f);
  } else {
    SetActive(pausePage, true);
    kel::Time::SetTimeScale(0.f);
  }
}

void LevelComplete::pauseClose() {
  SetActive(pausePage, false);
  kel::Time::SetTimeScale(1.f);
}

void LevelComplete::pauseRetry() {
  kel::Time::SetTimeScale(1.f);
  ResetVars();
  kel::SceneManager::LoadScene(kel::SceneManager::GetActiveScene().name);
}

void LevelComplete::OnHomeClick() {
  if (IsShown(pausePage)) SetActive(pausePage, false);
  if (kel::Time::TimeScale() == 0.f) kel::Time::SetTimeScale(1.f);
  ResetVars();
  HideDrivingControls();
  SetActive(loading, true);
  kel::SceneManager::LoadScene("Menu");
}

void LevelComplete::ShowMoreGames() {
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->MoreGames();
}

void LevelComplete::OnLCMoreGamesClick() { ShowMoreGames(); }
void LevelComplete::pausemoregames() { ShowMoreGames(); }

void LevelComplete::OnLCLikeClick() { kel::Application::OpenURL(likePageURL); }

void LevelComplete::LoadingFalse() { SetActive(loading, false); }

// ---------------------------------------------------------------------------------------------
// The back button

void BackButtonAction::OnEnable() {
  StackManager* stack = StackManager::Registered.Get();
  if (!stack || entry_) return;
  entry_ = std::make_shared<CallMethod>(CallMethod{
      .MethodType = MethodType::NONPARAMETERIZED,
      .fun = [self = kel::Ref<BackButtonAction>(this)] {
        if (self && self->action) self->action();
      },
  });
  stack->Push(entry_);
}

void BackButtonAction::OnDisable() {
  // Taken off wherever it stands: pages above it may have been left open.
  if (StackManager* stack = StackManager::Registered.Get(); stack && entry_) std::erase(stack->pages, entry_);
  entry_.reset();
}

}  // namespace kelvora
