// The level's vehicle registry.
#include "game/gameplay/r_vehicle_starter.h"

namespace kelvora {

// Maps vehicle names to slots in the template list, and switches the on-foot character on at
// start.
RVehicleStarter::RVehicleStarter() {
  for (int n = 1; n <= 33; ++n) vehvalues["C" + std::to_string(n)] = n - 1;
  vehvalues["C35"] = 33;
  vehvalues["C36"] = 34;
}

void RVehicleStarter::Start() {
  obj = this;
  SetTrue();
}

void RVehicleStarter::SetTrue() {
  if (kel::GameObject* c = character.Get()) c->SetActive(true);
}

kel::GameObject* RVehicleStarter::TemplateFor(std::string_view name) const {
  auto it = vehvalues.find(name);
  // The list may be shorter than the map: with 34 templates, "C36" maps to slot 34 and gives null.
  if (it == vehvalues.end() || it->second < 0 || it->second >= static_cast<int>(vehicletemplates.size())) return nullptr;
  return vehicletemplates[static_cast<std::size_t>(it->second)].Get();
}

}  // namespace kelvora
