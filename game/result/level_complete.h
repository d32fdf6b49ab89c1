// LevelComplete: the level's result page. Its static slot `obj` is how a rewarded video that
// doubles the level's cash reaches the page that asked for it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/graphics.h"

namespace kelvora {

class LevelComplete : public kel::Behaviour {
 public:
  static inline kel::Ref<LevelComplete> obj;
  /// The driven vehicle's sound sources ("All Audio Sources"), silenced when the page opens.
  static inline kel::Ref<kel::GameObject> playercarsounds;

  kel::Ref<kel::GameObject> LCPage;  ///< the level-complete page
  /// The page's home button (hidden while driving) and pause button (shown while driving).
  kel::Ref<kel::GameObject> HomeButton;
  kel::Ref<kel::GameObject> pausebtn;
  kel::Ref<kel::Text> bonuscash;      ///< cash earned in this level
  kel::Ref<kel::Text> totalcash;      ///< available cash
  kel::Ref<kel::Text> availablecash;  ///< available cash, second display
  /// The cash this level pays; lowered by ramp contacts and fall-outs during the run. A doubled
  /// reward pays it once more.
  int earnedStuntCash = 800;
  kel::Ref<kel::GameObject> bgmusic;  ///< the level's music, silenced when the page opens
  kel::Ref<kel::Text> damagetxt;      ///< the damage value, "45 %"
  /// The damage needle's object; with `damagetxt` it enables the damage assessment.
  kel::Ref<kel::GameObject> damageneedle;
  kel::Ref<kel::Image> damageBar;        ///< the damage bar, filled 0 … 1
  kel::Ref<kel::GameObject> completefx;  ///< the completion effect
  kel::Ref<kel::GameObject> LevelFailBg;  ///< the level-fail page

  /// Opens the fail page and asks for the level-failed interstitial.
  void ShowLevelFail();

  void Awake() override { obj = this; }

  /// The completion effect, then the level-complete page (the entered vehicle came to rest).
  virtual void ShowCompletenFx();
  /// Opens the page, pays the level's cash, silences the level, counts the level and assesses
  /// the damage of the vehicle the player got into.
  void ShowLCPage();
  /// Rewrites the page's total-cash and available-cash texts from the player's cash.
  virtual void UpdateCash();
  /// The level-complete count ("StuntKelvoraCOunt"), stored as 0 when it is not there yet.
  static int GetLCCount();
  static void SetCountInc();
  /// Leaves the page by starting the level afresh (not as a replay, the stunt run not started).
  static void MoveToGame();
  /// Clears what a run leaves behind: the stunts-started flag.
  static void ResetVars();
};

}  // namespace kelvora
