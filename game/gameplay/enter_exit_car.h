// EnterExitCar: on every vehicle of a level, parked display copy or driven copy. It seats the
// on-foot player in the vehicle (Act, GetIn) and takes them out again (GetOut, the enter/exit
// key), hands the vehicle to the driving camera and the dashboard, and keeps parked and
// abandoned vehicles from being driven.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/render.h"
#include "engine/ui/graphics.h"
#include "packages/vehicle/vehicle_controller.h"

namespace kelvora {

class EnterExitCar : public kel::Behaviour {
 public:
  /// The vehicle that started last: the driven copy, once it exists.
  static inline kel::Ref<EnterExitCar> obj;
  /// The damage screenshot: the persistent data folder followed by "/screenshot.jpg".
  static inline std::string FILEPATH;

  kel::Ref<kel::vehicle::VehicleController> carController;  ///< on this object, taken at Awake
  kel::Ref<kel::GameObject> carCamera;  ///< the driving camera, taken from the registry on entry
  kel::Ref<kel::GameObject> player;     ///< the on-foot player's root, given to Act
  kel::Ref<kel::GameObject> dashboard;  ///< the scene's dashboard object, if any
  kel::Ref<kel::Light> ShadowLight;     ///< the light tagged "ShadowLight", if any
  /// Where the player is put on getting out; a child "Get Out Position" is made when unset.
  kel::Ref<kel::GameObject> getOutPosition;
  bool isPlayerIn = false;
  /// An entry has happened and has not been undone by getting out.
  bool opened = false;
  /// Seconds during which a fresh entry blocks getting out.
  float waitTime = 1.f;
  /// True during `waitTime` after an entry.
  bool temp = false;
  /// Where the result page shows the damage screenshot (scene reference).
  kel::Ref<kel::RawImage> DamageImage;
  bool alreadyShownLevelComplete = false;
  /// The vehicle's position at the end of the previous frame.
  kel::Vector3 prepos;
  bool stundcompleted = false;
  /// The screenshot routine has run.
  bool Once = false;
  /// The screenshot, loaded once it is taken (empty until then).
  std::shared_ptr<kel::Texture> damageShot;

  EnterExitCar();
  void Awake() override;
  void Start() override;
  void Update() override;
  void RemapReferences(const kel::ObjectRemap& remap) override;
  /// Once the stunt run has started, the first contact takes control away.
  void OnCollisionEnter(const kel::Collision& collision) override;
  /// Running into the thief (tagged "Thief") stops it and completes the mission 2 s later,
  /// unless the fail page shows.
  void OnTriggerEnter(kel::Collider& other) override;

  /// The enter request, with the player's root object: seats the player unless an entry is
  /// already under way, then blocks getting out for `waitTime` seconds.
  kel::Routine Act(kel::Ref<kel::GameObject> fpsplayer);
  void GetIn();
  void GetOut();
  /// Reports completion once: opens the level-complete page.
  void Complete();
  /// Marks the completion condition as fired, then `Complete` (a caught thief).
  void CompleteOnMissions();
  /// The mission completion two seconds after a catch, unless the fail page shows by then.
  void CompleteCaughtThief();
  /// Whether the level's fail page is showing.
  static bool FailPageShown();
  /// The per-frame stunt completion test: after the stunt start, the entered vehicle completes
  /// the level in the first frame in which it did not move or its height did not change.
  /// Paused frames (no game time passed) are not tested.
  void CheckComplete();
  /// After the end of the current frame, hides the dashboard.
  kel::Routine DisableDashboard();
  /// Captures the screen into FILEPATH and loads it into `damageShot` a second later (once).
  kel::Routine DamageScreenShot();

 private:
  bool capturing_ = false;  // the run's crash picture is being taken
};

}  // namespace kelvora
