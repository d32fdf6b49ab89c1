// RVehicleStarter: the level's vehicle registry — which drivable template belongs to which
// vehicle name, the driving camera, the on-screen driving controls and the on-foot character.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace kelvora {

class RVehicleStarter : public kel::Behaviour {
 public:
  /// The registry of the current level; set when it starts.
  static inline kel::Ref<RVehicleStarter> obj;

  /// Vehicle name → index into `vehicletemplates`: "C1" → 0 … "C33" → 32, "C35" → 33,
  /// "C36" → 34 (there is no "C34").
  std::map<std::string, int, std::less<>> vehvalues;
  /// Drivable templates (inactive objects), one per entry of `vehvalues`.
  std::vector<kel::Ref<kel::GameObject>> vehicletemplates;
  kel::Ref<kel::GameObject> carcamera;       ///< the driving camera object
  kel::Ref<kel::GameObject> mobilecontrols;  ///< the on-screen driving controls
  kel::Ref<kel::GameObject> character;       ///< the on-foot character (may be empty)

  RVehicleStarter();

  void Start() override;
  /// Activates `character` when it is set.
  void SetTrue();

  /// The template for `name`, or null when the name is not registered or has no template.
  kel::GameObject* TemplateFor(std::string_view name) const;
};

}  // namespace kelvora
