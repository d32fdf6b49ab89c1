// Play-games ids from the settings.
#include "game/playgames/gpgs_ids.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/context.h"
#include "engine/core/log.h"

namespace kelvora {

namespace {
// Ids given by the settings hold for their run; the next engine starts from the built-in ones.
const kel::RunStatic k0ForTheRun(GPGSIds::leaderboard_best_score);
// Every id that ApplySettings can replace needs an entry in this list; one left out would carry
// its settings value into the next engine.
const kel::RunStatic k1ForTheRun(GPGSIds::achievement_motor_speedy);
const kel::RunStatic k2ForTheRun(GPGSIds::achievement_fully_loaded);
const kel::RunStatic k3ForTheRun(GPGSIds::achievement_secret_achiever);
const kel::RunStatic k4ForTheRun(GPGSIds::achievement_rust_busty);
const kel::RunStatic k5ForTheRun(GPGSIds::achievement_speed_racer);
const kel::RunStatic k6ForTheRun(GPGSIds::achievement_defending_champ);
const kel::RunStatic k7ForTheRun(GPGSIds::achievement_speedy_hunt);
const kel::RunStatic k8ForTheRun(GPGSIds::achievement_pertrolicios_love);
const kel::RunStatic k9ForTheRun(GPGSIds::achievement_triple_crown);
const kel::RunStatic k10ForTheRun(GPGSIds::achievement_radiator);
}  // namespace

// Writes straight into the static ids, so a key the object does not mention keeps the value it
// has.
void GPGSIds::ApplySettings(std::string_view json) {
  if (json.empty()) return;  // no setting: the built-in ids stand
  // The last argument turns parse exceptions off. Malformed text yields a discarded value, which
  // is not an object and so ends in the branch below.
  auto j = nlohmann::json::parse(json, nullptr, false);
  if (!j.is_object()) {
    kel::Log::Error("PLAYGAMES: the play-games ids setting is not a JSON object; keeping the defaults");
    return;
  }
  // Each name is paired with the address of its id, so a new id needs a row here to be settable.
  const std::pair<const char*, std::string*> slots[] = {
      {"leaderboard_best_score", &leaderboard_best_score},
      {"achievement_motor_speedy", &achievement_motor_speedy},
      {"achievement_fully_loaded", &achievement_fully_loaded},
      {"achievement_secret_achiever", &achievement_secret_achiever},
      {"achievement_rust_busty", &achievement_rust_busty},
      {"achievement_speed_racer", &achievement_speed_racer},
      {"achievement_defending_champ", &achievement_defending_champ},
      {"achievement_speedy_hunt", &achievement_speedy_hunt},
      {"achievement_pertrolicios_love", &achievement_pertrolicios_love},
      {"achievement_triple_crown", &achievement_triple_crown},
      {"achievement_radiator", &achievement_radiator},
  };
  // Entries are judged one by one: {"achievement_radiator": 5} matches a name but is not a string,
  // so it is logged and the id stays, while valid entries beside it still apply.
  for (auto& [key, value] : j.items()) {
    bool taken = false;
    for (auto& [name, slot] : slots) {
      if (key == name && value.is_string()) {
        *slot = value.get<std::string>();
        taken = true;
      }
    }
    if (!taken) kel::Log::Error("PLAYGAMES: play-games id setting \"" + key + "\" ignored");
  }
}

}  // namespace kelvora
