// EnterExitPlayer: on the on-foot player. Once a frame it looks a short way ahead; a vehicle
// in front opens the lock panel for that vehicle. The panel's start-drive button swaps the
// parked copy for a drivable one and seats the player; the panel's social buttons (share,
// follow, subscribe) unlock the vehicles that ask for them.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace kelvora {

enum class PlayerType { FPS = 0, TPS = 1 };

class EnterExitPlayer : public kel::Behaviour {
 public:
  /// The toast when a social action finds no network.
  static constexpr std::string_view kNoInternet = "Check Your Internet...!";

  PlayerType playerType = PlayerType::FPS;
  /// The player's root object; the root of this object's hierarchy when left empty.
  kel::Ref<kel::GameObject> rootOfPlayer;
  /// Length of the look-ahead ray, metres.
  float maxRayDistance = 2.f;
  /// Extra height of the ray's origin in the third-person view, metres.
  float rayHeight = 1.f;
  kel::Ref<kel::GameObject> TPSCamera;
  /// True while the ray meets a vehicle.
  bool showGui = false;
  kel::Ref<kel::GameObject> StartDriveBtn;  ///< from the character controller at start
  kel::Ref<kel::GameObject> lockset;        ///< the lock panel: the start-drive button's parent
  /// The last look-ahead.
  kel::RaycastHit hit;
  /// Template of the vehicle last entered, and the name of the parked copy it replaced.
  static inline kel::Ref<kel::GameObject> originalgo;
  static inline std::string _selectedname;

  /// The publisher's pages the follow and subscribe buttons open (settings).
  std::string instagramPage = "https://www.instagram.com/vantrelgames";
  std::string youtubeChannel = "https://www.youtube.com/@vantrelgames";

  EnterExitPlayer();

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Names the vehicle in view for the panel and shows the panel (or hides it).
  void CheckStatus(bool stat, const std::string& vvname);
  /// The start-drive button: the parked copy in view gives way to a drivable copy, and the
  /// player gets in.
  void StartDrivePress();
  /// Puts the player straight back into the vehicle last entered.
  void ReplayDrive();

  void ShareFbPressUnlock();
  void ShareTwitterPressUnlock();
  void followInstaPressUnlock();
  void SubYoutubePressUnlock();
  void OffDelayShare();
  void OffDelayTwitterShare();
  void OffDelayFollowInsta();
  void OffDelaySubYoutube();

 private:
  /// Whether the device has a network; toasts and logs when it has none.
  bool CheckOnline() const;
  void SeatIn(kel::GameObject& vehicle);
  bool started_ = false;
};

}  // namespace kelvora
