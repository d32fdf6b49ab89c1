// The list of autoplay modes.
#include "game/autoplay/autoplay.h"

#include "engine/core/game_object.h"
#include "game/autoplay/garage_autoplay.h"

namespace kelvora {
namespace {

void InstallGarage() {
  kel::GameObject* go = kel::GameObject::Create("Autoplay");
  kel::DontDestroyOnLoad(go);
  go->AddComponent<GarageAutoplay>();
}

// The garage is played in the stunt level, reached straight from start-up.
const AutoplayMode kModes[] = {
    {"garage", {"PluginManager.NextScene=KelvoraGame"}, InstallGarage},
};

}  // namespace

const AutoplayMode* FindAutoplay(std::string_view name) {
  for (const AutoplayMode& m : kModes)
    if (m.name == name) return &m;
  return nullptr;
}

std::vector<std::string> AutoplayNames() {
  std::vector<std::string> out;
  for (const AutoplayMode& m : kModes) out.emplace_back(m.name);
  return out;
}

}  // namespace kelvora
