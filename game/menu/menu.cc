// The menu controller: the entrance animation, the camera flight, sound, pages, level loads
// and the daily bonus claim.
#include "game/menu/menu.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/menu/daily_bonus_manager.h"
#include "game/localization/language_handler.h"
#include "game/localization/observers.h"
#include "game/menu/menu_texts.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "game/playgames/google_play_games_handler.h"
#include "game/services/plugin_manager.h"

namespace kelvora {
namespace {

using kel::Axes;
using kel::Ease;
using kel::TweenDef;

// Does nothing for an empty reference, so the page handlers below can switch optional scene
// objects without testing each one.
void SetActive(const kel::Ref<kel::GameObject>& go, bool active) {
  if (kel::GameObject* g = go.Get()) g->SetActive(active);
}

kel::TweenSystem* Tweens() { return kel::TweenSystem::Current(); }

// The menu's statics belong to the run: a second engine in the process starts as the first.
const kel::RunStatic kAudioVolForTheRun(Menu::_audiovol);
const kel::RunStatic kLoadedLevelForTheRun(Menu::loadedlevelname);

}  // namespace

void Menu::Awake() {
  // These names must match the strings passed to Invoke in ShowMenu, SetBlinker's caller and the
  // camera steps. They are registered before ShowMenu runs further down, because it queues the
  // first of them.
  RegisterMessage("SetBlinker", &Menu::SetBlinker);
  RegisterMessage("moveCameraAction", &Menu::moveCameraAction);
  RegisterMessage("CameraRotate", &Menu::CameraRotate);
  RegisterMessage("Cam", &Menu::Cam);
  RegisterMessage("MovZ", &Menu::MovZ);
  RegisterMessage("XRot", &Menu::XRot);

  kel::PreferenceStore& prefs = kel::PreferenceStore::Current();
  _audiovol = prefs.GetInt(kKeyAudioSet, kDefaultAudioSet);
  SetActive(setpage, false);
  SetActive(loading, false);
  DailyBonusManager* bonus = DailyBonusManager::obj.Get();
  // With the bonus page open the main page stays back, and ClaimButtonClick calls ShowMenu
  // instead. Without a bonus controller nothing would ever make that call, so a null one also
  // shows the menu at once.
  if (!bonus || !bonus->dailyBonusON) ShowMenu();
  SoundSpriteUpdate();
  kel::PreferenceStore::Batch writes(prefs);
  // Only missing keys get 0, so a share or follow recorded in an earlier run keeps its value. The
  // lock panel reads these same flags to decide whether a vehicle may be driven.
  for (std::string_view key : {kKeySharedFB, kKeySharedTwitter, kKeyFollowInsta, kKeySubYoutube})
    if (!prefs.HasKey(key)) prefs.SetInt(key, 0);
}

void Menu::Start() {
  obj = this;
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->RequestRewardedVideoAd();
}

// ---------------------------------------------------------------------------------------------
// Main page

void Menu::ShowMenu() {
  // The page must be active before the layout refresh and the tweens below, which take the
  // buttons' present places and scales as their end points. OnHomeClick activates the page
  // directly instead, so coming back from another page replays neither the entrance nor the camera
  // flight.
  SetActive(mpage, true);
  // Move-from tweens end where the buttons stand: lay the page out first, so a page that was
  // just built or shown has its places.
  if (kel::EventSystem* events = kel::EventSystem::Current()) events->RefreshLayout();
  if (kel::TweenSystem* tw = Tweens()) {
    const Axes zero{.x = 0.f, .y = 0.f};
    // The entrance is staggered by delays alone: the title grows from 0.5 to 1.0 s, the settings,
    // more-games and play buttons from 0.9 to 1.1 s, and the help and language buttons slide in
    // from 1.7 to 2.2 s. Lengthening any of them past 3 s would make it overlap the punches that
    // SetBlinker starts.
    if (title) tw->ScaleFrom(*title, zero, 0.5f, {.delay = 0.5f, .ease = Ease::InOutBounce});
    if (settings) tw->ScaleFrom(*settings, zero, 0.2f, {.delay = 0.9f, .ease = Ease::OutBack});
    if (moregames) tw->ScaleFrom(*moregames, zero, 0.2f, {.delay = 0.9f, .ease = Ease::OutBack});
    if (helpbtn) {
      tw->MoveFrom(*helpbtn, {.y = -100.f}, 0.5f, {.delay = 1.7f, .ease = Ease::OutBack});
      tw->ScaleFrom(*helpbtn, zero, 0.2f, {.ease = Ease::OutBounce});
    }
    if (startgame) tw->ScaleFrom(*startgame, zero, 0.2f, {.delay = 0.9f, .ease = Ease::OutBounce});
    if (LocalizationDropDownBtn) {
      tw->MoveFrom(*LocalizationDropDownBtn, {.y = 1000.f}, 0.5f, {.delay = 1.7f, .ease = Ease::OutBack});
      tw->ScaleFrom(*LocalizationDropDownBtn, zero, 0.5f, {.delay = 1.7f, .ease = Ease::InOutBounce});
    }
  }
  // Three seconds leaves room for the entrance, whose last tween ends at 2.2 s, so the punches
  // start from the buttons' resting scale.
  Invoke("SetBlinker", 3.f);
  moveCameraAction();
}

void Menu::SetBlinker() {
  kel::TweenSystem* tw = Tweens();
  if (!tw) return;
  const kel::Vector3 amount{0.35f, 0.35f, 0};
  // Counted from ShowMenu, the play button begins punching at 3 + 1.5 = 4.5 s and the more-games
  // button at 5 s, so the two do not start together. Both loop with no end set here.
  if (startgame) tw->PunchScale(*startgame, amount, 2.f, {.delay = 1.5f, .loop = kel::LoopType::Restart});
  if (moregames) tw->PunchScale(*moregames, amount, 2.f, {.delay = 2.f, .loop = kel::LoopType::Restart});
}

void Menu::RestoreImg() {
  if (title) SetAlpha(title->GetComponent<kel::Image>(), 1.f);
}

void Menu::SetAlpha(kel::Image* img, float val) {
  if (img) img->SetAlpha(val);
}

// ---------------------------------------------------------------------------------------------
// The camera flight: each step starts its tweens and calls the next a little later, so the
// moves and turns overlap into one slow glide.

void Menu::moveCameraAction() {
  // Times from the start of the flight: this rise runs from 0 to 12 s, CameraRotate is called at 2
  // s, Cam at 3 s, MovZ at 5 s and XRot at 6.5 s. Changing one Invoke delay shifts every later
  // step.
  if (cam && Tweens()) Tweens()->MoveTo(*cam, {.y = 864.f}, 12.f);
  Invoke("CameraRotate", 2.f);
}

void Menu::CameraRotate() {
  // A missing camera or tween system skips only the movement; the Invoke below still runs, so the
  // chain carries on and a later step can move the camera if both exist by then.
  if (cam && Tweens()) {
    // Each axis has its own tween, and the axis left out is not given a target. Called at 2 s with
    // a 3.5 s delay, both turns run from 5.5 to 10.5 s of the flight.
    Tweens()->RotateTo(*cam, {.y = -150.f}, 5.f, {.delay = 3.5f});
    Tweens()->RotateTo(*cam, {.x = -6.2f}, 5.f, {.delay = 3.5f});
  }
  Invoke("Cam", 1.f);
}

void Menu::Cam() {
  if (cam && Tweens()) Tweens()->RotateTo(*cam, {.y = -128.f}, 5.f, {.delay = 3.5f});
  Invoke("MovZ", 2.f);
}

void Menu::MovZ() {
  // This forward move runs from 5 to 17 s, which makes it the last tween of the flight to finish.
  if (cam && Tweens()) Tweens()->MoveTo(*cam, {.z = 482.f}, 12.f);
  Invoke("XRot", 1.5f);
}

void Menu::XRot() {
  // The last step queues nothing, so the early return cuts off no later step. Its turns run from
  // 10 to 15 s of the flight, inside the move that MovZ started.
  if (!cam || !Tweens()) return;
  Tweens()->RotateTo(*cam, {.x = 0.2f}, 5.f, {.delay = 3.5f});
  Tweens()->RotateTo(*cam, {.y = -137.f}, 5.f, {.delay = 3.5f});
}

// ---------------------------------------------------------------------------------------------
// Sound

void Menu::SoundSpriteUpdate() {
  // Reads the store again rather than relying on the static, so the volume, label and picture all
  // follow the saved value. A caller that changes the setting must therefore write it to the store
  // first, as Audio_Click does.
  _audiovol = kel::PreferenceStore::Current().GetInt(kKeyAudioSet, kDefaultAudioSet);
  bool on = _audiovol != 0;
  kel::AudioListener::SetVolume(on ? 1.f : 0.f);
  if (kel::Text* t = audiotxt.Get()) ShowKey(*t, on ? menu_texts::kSoundOn : menu_texts::kSoundOff);
  if (kel::Image* img = sound.Get()) img->sprite = on ? soundON : soundOFF;
}

void Menu::Audio_Click() {
  _audiovol = _audiovol == 1 ? 0 : 1;
  kel::PreferenceStore::Current().SetInt(kKeyAudioSet, _audiovol);
  SoundSpriteUpdate();
}

// ---------------------------------------------------------------------------------------------
// Pages

void Menu::OnSettingsClick() {
  SetActive(mpage, false);
  SetActive(setpage, true);
  SetActive(LocalizationDropDownBtn, false);
  // Brings the sound button's label and picture up to date as the page that follows the setting
  // opens.
  SoundSpriteUpdate();
  SetActive(_moreGame_Popup, false);
}

void Menu::OnHelpClick() {
  if (kel::GameObject* page = helppage.Get()) {
    // An active page under an inactive parent would still not be seen, so the parent is switched
    // on first. OnHomeClick switches off the page and its backdrop but leaves this parent on.
    if (kel::Transform* parent = page->transform().Parent()) parent->gameObject().SetActive(true);
    page->SetActive(true);
    if (Tweens()) Tweens()->ScaleFrom(*page, {.x = 0.f, .y = 0.f}, 0.5f);
  }
  SetActive(helpblackbg, true);
}

void Menu::OnHomeClick() {
  // Closes the settings, help and theme pages whichever was open. The mode pop-up and the loading
  // overlay are not touched here; OnModeBackClick closes the pop-up.
  SetActive(mpage, true);
  SetActive(LocalizationDropDownBtn, true);
  SetActive(setpage, false);
  SetActive(helppage, false);
  SetActive(helpblackbg, false);
  if (ThemeSelection && ThemeSelection->ActiveInHierarchy()) ThemeSelection->SetActive(false);
  SetActive(_moreGame_Popup, true);
}

void Menu::OnNewPlayClick() {
  SetActive(ModeSelectionBG, true);
  SetActive(LocalizationDropDownBtn, false);
  SetActive(_moreGame_Popup, false);
}

void Menu::OnModeBackClick() {
  SetActive(ModeSelectionBG, false);
  SetActive(LocalizationDropDownBtn, true);
  SetActive(_moreGame_Popup, true);
}

// Only changes what is on screen: it swaps the pages for the loading overlay. RampTheme and
// OnMissionTheme call it and then load their level themselves.
void Menu::OnPlayClick() {
  if (kel::TweenSystem* tw = Tweens()) {
    if (startgame) tw->PunchScale(*startgame, {1.1f, 1.1f, 0}, 0.5f);
    if (ThemeSelection) tw->ScaleFrom(*ThemeSelection, {.x = 0.f, .y = 0.f}, 0.5f);
  }
  SetActive(mpage, false);
  SetActive(LocalizationDropDownBtn, false);
  SetActive(setpage, false);
  SetActive(loading, true);
}

void Menu::LoadLevel(const char* sceneName) {
  // The name is recorded before the load is requested, so code of the new scene that reads it
  // finds the level it belongs to.
  loadedlevelname = sceneName;
  kel::SceneManager::LoadScene(sceneName);
}

void Menu::RampTheme() {
  OnPlayClick();
  LoadLevel("KelvoraGame");
}

void Menu::OnMissionTheme() {
  OnPlayClick();
  LoadLevel("KelvoraGame_TaskMode");
}

void Menu::ThemeSelectionOn() { SetActive(ThemeSelection, true); }

// Loads the same scene as StartGame but without raising the loading overlay.
void Menu::GameScene() { LoadLevel("KelvoraGame"); }

void Menu::CityThemeButton() {
  SetActive(loading, true);
  LoadLevel("KelvoraGame");
  // Runs after the load has been requested, so this method counts on the menu object outliving the
  // LoadScene call. AvatarThemeButton has the same order.
  SetActive(ThemeSelection, false);
}

void Menu::AvatarThemeButton() {
  SetActive(loading, true);
  LoadLevel("Avatar1");
  SetActive(ThemeSelection, false);
}

void Menu::StartGame() {
  SetActive(loading, true);
  LoadLevel("KelvoraGame");
}

// ---------------------------------------------------------------------------------------------
// Services

void Menu::OnMoreGamesClick() {
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->MoreGames();
}

void Menu::onRampMoreGamesClick() { OnMoreGamesClick(); }

void Menu::MenuFbShare() {
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->NativeShare(NativeShare::FACEBOOK);
}

// The play-games buttons do what a player expects of them: the sign-in button toggles the
// account, the others open their screens (signing in first, or saying the network is missing).
void Menu::GSignIn() {
  PluginManager* hub = PluginManager::Instance.Get();
  if (!hub) return;
  // Signing in without a network would do nothing at all; the player is told why instead.
  GooglePlayGamesHandler* games = GooglePlayGamesHandler::Instance.Get();
  // The toast appears only when the player is offline and not signed in. A signed-in player goes
  // on to the call below even without a network, so the button can still sign out.
  if (!hub->isInternetAvailable && !(games && games->isSignIn)) {
    hub->ShowToast("Internet Not Available");
    return;
  }
  hub->GoogleSignIn();
}

void Menu::LeadeboardsShow() {
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowLeaderboard();
}

void Menu::AchivementsShow() {
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowAcheivments();
}

// ---------------------------------------------------------------------------------------------
// The daily bonus claim

void Menu::ClaimButtonClick() {
  DailyBonusManager* bonus = DailyBonusManager::obj.Get();
  if (bonus) {
    // Clears the open flag and hides the pop-up before ShowMenu starts the entrance that Awake
    // held back.
    bonus->dailyBonusON = false;
    SetActive(bonus->dailyBonusPopup, false);
    SetActive(bonus->LanguageChangeBtn, true);
  }
  ShowMenu();
  int d = bonus ? bonus->day : 0;
  // Without a bonus controller, or with a day below 1, the page still closes and the menu still
  // appears, but no cash is paid and no toast is shown.
  if (d < 1) return;
  // Day 1 reads index 0 and day 6 index 5; day 7 and every later day read index 6, the last entry.
  // The check above keeps d - 1 from going below zero.
  int reward = dailyCoins[static_cast<std::size_t>(d < 7 ? d - 1 : 6)];
  GameManager::AddCash(reward);
  if (PluginManager* hub = PluginManager::Instance.Get())
    hub->ShowToast(std::to_string(reward) + " " + Translated(menu_texts::kCashReceived));
}

}  // namespace kelvora
