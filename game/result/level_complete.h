// LevelComplete: the level's result controller, one per level scene, with its three pages —
// the level-complete page (what a finished level pays, counts and assesses, the doubled reward
// and free cash offers, next and retry with the share and rate pop-ups), the level-fail page
// and the pause page — and the buttons that leave the level. Its static slot `obj` is how the
// gameplay reaches the pages and how a rewarded video that doubles the level's cash reaches the
// page that asked for it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/resources.h"

namespace kelvora {

struct CallMethod;

class LevelComplete : public kel::Behaviour {
 public:
  LevelComplete();

  // --- Scene references ---
  kel::Ref<kel::GameObject> LCPage;           ///< the level-complete page
  kel::Ref<kel::GameObject> nxtbtns;          ///< the next buttons; its first child is animated in
  kel::Ref<kel::GameObject> loading;          ///< the loading overlay, hidden 1 s after the start
  kel::Ref<kel::GameObject> LevelFailBg;      ///< the level-fail page
  kel::Ref<kel::GameObject> HomeButton;       ///< the on-foot home button, hidden while driving
  kel::Ref<kel::GameObject> AwesomeImage;     ///< the page's title image
  kel::Ref<kel::GameObject> doubleRewardbtn;  ///< the doubled-reward button's group (pulses)
  kel::Ref<kel::GameObject> cashBtn;          ///< the cash display group
  kel::Ref<kel::GameObject> damageSet;        ///< the damage display group
  kel::Ref<kel::GameObject> pausePage;        ///< the pause page
  kel::Ref<kel::GameObject> pausebtn;         ///< the pause button, shown while driving
  kel::Ref<kel::GameObject> flikeBtn;         ///< the like button's group
  kel::Ref<kel::GameObject> TryMoreBtn;       ///< the more-games button's group
  kel::Ref<kel::Text> bonuscash;              ///< cash earned in this level
  kel::Ref<kel::Text> totalcash;              ///< available cash
  kel::Ref<kel::Text> availablecash;          ///< available cash, second display
  /// The cash this level pays; lowered by ramp contacts and fall-outs during the run. A doubled
  /// reward pays it once more.
  int earnedStuntCash = 800;
  kel::Ref<kel::Image> screenshot;  ///< the page's picture slot (SetScreenShot)
  kel::Ref<kel::GameObject> sharepopup, ratepopup;
  kel::Ref<kel::Text> sharetext;       ///< the share pop-up's message
  kel::Ref<kel::Button> doublereward;  ///< the doubled-reward button's control
  kel::Ref<kel::GameObject> bgmusic;   ///< the level's music ("BGMusic"), silenced when the page opens
  /// A doubled-reward video was asked for on this page: the next focus change disables its button.
  bool _isplayeed = false;
  kel::Ref<kel::Text> damagetxt;  ///< the damage value, "45 %"
  /// The damage gauge's needle; with `damagetxt` it enables the damage assessment.
  kel::Ref<kel::GameObject> damageneedle;
  kel::Ref<kel::Image> damageBar;        ///< the damage bar, filled 0 … 1
  kel::Ref<kel::GameObject> completefx;  ///< the completion effect

  /// The controller of the current scene (set when it starts; read null once the scene is gone).
  static inline kel::Ref<LevelComplete> obj;
  /// The driven vehicle's sound sources ("All Audio Sources"), silenced when the page opens.
  static inline kel::Ref<kel::GameObject> playercarsounds;

  /// The publisher's page on the social network that the like button opens (a setting).
  std::string likePageURL = "https://www.facebook.com/vantrelgames";

  void Awake() override;
  /// Hides the page, registers in `obj`, finds "BGMusic", remembers the level scene and hides
  /// the loading overlay a second later.
  void Start() override;
  void OnDestroy() override;
  /// Either way: the doubled-reward button is interactable exactly while no doubled-reward
  /// video was asked for on this page, and the cash texts are refreshed 0.5 s later.
  void OnApplicationFocus(bool focused) override;

  // --- The level-complete page ---
  /// The completion effect, then the level-complete page (the entered vehicle came to rest).
  virtual void ShowCompletenFx();
  /// Opens the page, pays the level's cash, silences the level, counts the level, assesses
  /// the damage of the vehicle the player got into and starts the doubled-reward pulse.
  void ShowLCPage();
  /// The level-complete count ("StuntKelvoraCOunt"), stored as 0 when it is not there yet.
  static int GetLCCount();
  static void SetCountInc();
  /// Rewrites the page's total-cash and available-cash texts from the player's cash.
  virtual void UpdateCash();
  /// Asks for a rewarded video that pays the level's cash once more.
  void Reward2X();
  /// Asks for a rewarded video that pays 500 cash.
  void FreeCashClick();
  /// Next and retry: the share and rate pop-ups on the configured level counts, else move on.
  void OnNextClick();
  void OnRetryClick();
  void ShowSharePopup();
  void ShowRatePoup();
  /// Closes both pop-ups and moves on.
  void RateNShareCLose();
  void OnShareClickOnPopup();
  void OnRateClickOnPopup();
  /// The page's own share button.
  void OnShareClick();
  /// Leaves the page by starting the level afresh (not as a replay, the stunt run not started).
  static void MoveToGame();
  /// Clears what a run leaves behind: the stunts-started flag.
  static void ResetVars();
  /// Shows `picture` in the page's picture slot.
  void SetScreenShot(std::shared_ptr<kel::Sprite> picture);

  // --- Fail, pause and navigation ---
  /// Opens the fail page and asks for the level-failed interstitial.
  void ShowLevelFail();
  /// The pause button: toggles the pause page with the time scale 0 / 1.
  void OnPauseClick();
  void pauseClose();
  /// Reloads the level as a fresh run, the time scale back at 1.
  void pauseRetry();
  /// Back to the menu: the pause undone, the run cleared, the loading overlay shown.
  void OnHomeClick();
  void ShowMoreGames();
  void OnLCMoreGamesClick();
  void pausemoregames();
  /// Opens the publisher's social-network page in the browser.
  void OnLCLikeClick();
  void OnTweeterShareClick() {}
  void OnWhatsappShareClick() {}
  void LoadingFalse();

 private:
  void MovesOnOrOffers();
};

/// The device back button (Escape, the gamepad's B) while this object is shown: an entry on
/// the back stack running `action`, pushed when the object is shown and taken off when it is
/// hidden. The pause button pauses with it, the pause page resumes.
class BackButtonAction : public kel::Behaviour {
 public:
  std::function<void()> action;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<CallMethod> entry_;
};

}  // namespace kelvora
