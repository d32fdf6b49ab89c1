// PurchaseChecr: the garage lock panel of a level. For the vehicle in front of the player
// (`vname`) it shows what the player may do: drive, repair, buy with cash, unlock by videos, by
// ramp jumps or by a social action; and it carries out the panel's actions. Everything it shows
// is recomputed from the player's state (GameManager) each time it is checked.
//
// The children reached by index are part of the panel's layout:
//   Lockset       child 2: cash purchase group; child 3: video unlock group (its child 0: the
//                 progress image filled by videos watched)
//   damagemet     child 1: repair button; child 2: damage bar image; child 3: percentage text
//   jumpunlocker  child 0: progress text; child 1: label; child 2: progress bar image;
//                 child 3: claim button
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/graphics.h"

namespace kelvora {

class PurchaseChecr : public kel::Behaviour {
 public:
  /// The panel of the current level; set when it starts.
  static inline kel::Ref<PurchaseChecr> obj;
  /// The vehicle in front of the player ("" when none), written by the on-foot player's
  /// look-ahead; read by the panel and by the rewarded-video outcomes.
  static inline std::string vname;

  /// The toast when the cash does not cover the price.
  static constexpr std::string_view kNotEnoughCash = "Not Enough Cash!";

  // Scene references.
  kel::Ref<kel::GameObject> drivebutton;  ///< the start-drive button
  kel::Ref<kel::GameObject> Lockset;      ///< the locked-vehicle group
  kel::Ref<kel::GameObject> sharebtn, twitterSharebtn, SubYoutubebtn, FollowInsta;
  kel::Ref<kel::GameObject> damagemet;
  kel::Ref<kel::GameObject> jumpunlocker;
  kel::Ref<kel::Text> vehiclecost, videocount, totalcash;
  /// Shows the name of the vehicle in view (optional).
  kel::Ref<kel::Text> vehicleTitle;

  PurchaseChecr();

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;

  /// Refreshes the whole panel for `vname`.
  void CheckLock();
  /// Ramp-jump progress for the vehicles unlocked by ramp jumps ("C20", "C11", "C13").
  void RampJumpCount(const std::string& vName);

  /// Buy button: unlocks `vname` for its cash price, or toasts that the cash is short.
  void OnBuyClick();
  /// Video unlock button: a rewarded video that counts towards unlocking `vname`.
  void OnWatchVidClick();
  /// Repair button: a rewarded video that repairs `vname`.
  void OnRepairCarClick();
  /// A repair video was watched: the vehicle's damage is cleared and the panel refreshed.
  virtual void OnRepairCarSuccess();
  /// Claim button of the ramp-jump group: unlocks `vname`.
  void OnClaimRampVehicleClick();

  /// What the panel offers now, as a player reads it: "drive" (or "drive(off)" while it cannot
  /// be pressed), "buy", "video", "jumps", "claim", "repair", "share", "twitter", "youtube",
  /// "insta".
  std::vector<std::string> Offered() const;

  /// Whether `v` waits for a social action (share, follow, subscribe) before it may be driven.
  static bool SocialActionPending(std::string_view v);

 private:
  std::string checkedFor_;  // the vehicle the panel was last refreshed for
};

}  // namespace kelvora
