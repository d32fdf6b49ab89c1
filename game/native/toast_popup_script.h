// ToastPopupScript: the in-game toast panel. It slides up into view half a second after a
// toast is asked for, stays a second, and slides away again by 2.5 s. One panel survives scene
// loads; a second one (from a later scene) removes itself.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace kelvora {

class ToastPopupScript : public kel::Behaviour {
 public:
  static inline kel::Ref<ToastPopupScript> Instance;
  kel::Ref<kel::RectTransform> panelRect;

  /// Anchored heights of the panel: in view, and out of view below the screen's edge.
  static constexpr float kShownY = 85.f;
  static constexpr float kHiddenY = -64.f;

  void Awake() override;
  void Start() override;
  /// Plays the slide in and out (nothing when the hub has no panel).
  void ShowToast();
  /// Hides the panel's object.
  void hidetoast();
};

}  // namespace kelvora
