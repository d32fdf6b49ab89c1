// PurchaseChecr: the garage lock panel of a level. Its static slot `obj` and the name of the
// vehicle in view, `vname`, are how rewarded videos for unlocking and repairing reach it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kelvora {

class PurchaseChecr : public kel::Behaviour {
 public:
  static inline kel::Ref<PurchaseChecr> obj;
  /// The vehicle in front of the player, written by the on-foot player's look-ahead.
  static inline std::string vname;

  void Awake() override { obj = this; }
  /// A repair video was watched: the vehicle's damage is cleared and its lock state shown again.
  virtual void OnRepairCarSuccess() {}
};

}  // namespace kelvora
