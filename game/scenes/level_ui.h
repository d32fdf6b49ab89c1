// The level's screen: the lock panel with every part its controller reaches, the on-screen
// driving and on-foot controls, the dashboard, the minimap, the cash slot, and the result
// controller with its pages. Shared by the level scenes.
//
// The result controller and its pages, by object path (buttons by their plain names):
//   LevelComplete                              the controller's own root object (LevelComplete)
//   Level Canvas/HomeButton                    home, shown on foot (OnHomeClick)
//   Level Canvas/pausebtn                      pause, shown while driving (OnPauseClick); the
//                                              back button (Escape, gamepad B) pauses too
//   Level Canvas/LevelFailBg                   the fail page
//     …/LevelFailBg/Card/Retry                 pauseRetry
//     …/LevelFailBg/Card/Home                  OnHomeClick
//     …/LevelFailBg/Card/MoreGames             ShowMoreGames
//   Level Canvas/LCPage                        the level-complete page
//     …/LCPage/completefx                      the completion effect (confetti over the card)
//     …/LCPage/Card/Ribbon                     the title image (AwesomeImage)
//     …/LCPage/Card/Wallet/availablecash       the player's cash, second display
//     …/LCPage/Card/Photo Frame/screenshot     the picture slot (SetScreenShot)
//     …/LCPage/Card/damageSet                  damagetxt, damageneedle, Bar Back/damageBar
//     …/LCPage/Card/cashBtn                    bonuscash, totalcash
//     …/LCPage/Card/doubleRewardbtn/DoubleReward   Reward2X (the button is `doublereward`)
//     …/LCPage/Card/FreeCash                   FreeCashClick
//     …/LCPage/Card/nxtbtns/Next               OnNextClick, or the scene's own handler
//     …/LCPage/Card/nxtbtns/Retry              OnRetryClick
//     …/LCPage/Card/nxtbtns/Home               OnHomeClick
//     …/LCPage/Card/flikeBtn/Like              OnLCLikeClick
//     …/LCPage/Card/TryMoreBtn/MoreGames       OnLCMoreGamesClick
//     …/LCPage/Card/Share                      OnShareClick
//   Level Canvas/pausePage                     the pause page (time scale 0; back resumes)
//     …/pausePage/Card/Resume                  pauseClose
//     …/pausePage/Card/Retry                   pauseRetry
//     …/pausePage/Card/Home                    OnHomeClick
//     …/pausePage/Card/MoreGames               pausemoregames
//   Level Canvas/sharepopup                    the share pop-up (sharetext: …/Card/Message/Text)
//     …/sharepopup/Card/ShareButton            OnShareClickOnPopup
//     …/sharepopup/Card/LaterButton            RateNShareCLose
//   Level Canvas/ratepopup                     the star pop-up (stars …/Card/Stars/0 … 4)
//     …/ratepopup/Card/RateButton, ThankYouButton   the pop-up's answer, then OnRateClickOnPopup
//     …/ratepopup/Card/LaterButton             the pop-up's later, then RateNShareCLose
//   Level Canvas/loading                       the loading overlay, hidden 1 s after the start
// Each page's first button (Retry, Next, Resume, ShareButton) has the keyboard and gamepad
// focus when the page opens.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/ui/resources.h"
#include "game/gameplay/enter_exit_player.h"
#include "game/gameplay/level_hud.h"
#include "game/menu/purchase_checr.h"
#include "game/result/level_complete.h"

namespace kelvora {

struct LevelUiDef {
  /// The on-foot player the panel's buttons act for.
  EnterExitPlayer* player = nullptr;
  /// The picture of the level drawn under the minimap, and the world square it shows.
  std::shared_ptr<kel::Texture> mapPicture;
  kel::Vector2 mapCenter;
  float mapSize = 400.f;
  /// What the level-complete page's next button does (task mode's own next); empty: the
  /// result controller's OnNextClick.
  std::function<void()> onNext;
  /// Whether the level-complete page shows (and so assesses) the vehicle's damage.
  bool damageDisplay = true;
};

struct LevelUi {
  PurchaseChecr* panel = nullptr;
  kel::GameObject* startDrive = nullptr;       ///< the start-drive button (a child of the panel)
  kel::GameObject* drivingControls = nullptr;  ///< MobileControls; hidden until the player drives
  kel::GameObject* footControls = nullptr;     ///< FootControls
  kel::GameObject* dashboard = nullptr;        ///< the vehicle package's Dashboard
  kel::GameObject* cashSlot = nullptr;         ///< "CashInGame": where the player's cash shows
  LevelComplete* result = nullptr;             ///< the result controller (object "LevelComplete")
  kel::Button* next = nullptr;                 ///< the level-complete page's next button
};

/// Builds the level's canvas. The lock panel starts shown so that its controller starts; the
/// player's look-ahead hides it in the first frame.
LevelUi BuildLevelUi(const LevelUiDef& def);

}  // namespace kelvora
