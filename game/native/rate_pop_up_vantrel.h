// The star-rating pop-up: five stars, each lighting itself and those before it; one to three
// stars lead to an in-game thank-you, four or five to the store page. Either answer marks the
// game as rated; the later button leaves the offer for the next listed level.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/controls.h"
#include "game/native/stack_manager.h"

namespace kelvora {

class RatePopUp_Vantrel : public kel::Behaviour {
 public:
  static inline kel::Ref<RatePopUp_Vantrel> Instance;

  /// Stars chosen in the open pop-up, 0 … 5.
  int selectedStars = 0;
  /// The star buttons, first star first; each star's first child is its lit picture.
  std::vector<kel::Ref<kel::GameObject>> Stars;
  kel::Ref<kel::GameObject> RateButton, ThankYouButton, LaterButton;

  void Awake() override { Instance = this; }
  void OnDestroy() override;
  /// Each showing: the later button only when the document allows it, every star dark,
  /// nothing chosen, and the pop-up on the back stack (the back button answers later).
  void OnEnable() override;
  /// However it is hidden (its host closing it, a scene load), its back-stack entry goes too.
  void OnDisable() override;

  /// The buttons; each passes the pop-up's own object.
  void RateButtonClicked(kel::GameObject* popUp);
  void ThankYouButtonClicked(kel::GameObject* popUp);
  void CloseButton(kel::GameObject* popUp);
  void EnableRate();
  void EnableThankYou();

  /// A tap on star `index` (0 for the first): `index` + 1 stars chosen and lit, and the
  /// answer button that goes with them.
  void OnStarTapped(int index);

 private:
  void Hide(kel::GameObject* popUp);
  std::shared_ptr<CallMethod> backEntry_;
};

/// On each star: its button, and the tap listener, which reads the star's index from the
/// object's name (0 for the first star).
class OnClickRate : public kel::Behaviour {
 public:
  kel::Ref<kel::Button> button;
  void Awake() override { button = GetComponent<kel::Button>(); }
  void Start() override;
  void OnClick();
};

/// Opens the star pop-up on the listed levels of pages that host it.
class RatePopHandler : public kel::Behaviour {
 public:
  static inline kel::Ref<RatePopHandler> Instance;
  kel::Ref<kel::GameObject> RatePopObj;
  void Awake() override { Instance = this; }
  void OnDestroy() override;
  /// Shows the pop-up when level `levelNumber` offers the rating.
  void ShowRatePopUp(int levelNumber);
};

}  // namespace kelvora
