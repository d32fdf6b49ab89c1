// GPGSIds: the game's entries on the play-games service. They belong to the deployment, so they
// are settings: the defaults below are the local service's, replaced from the settings file.
#pragma once

#include <string>
#include <string_view>

namespace kelvora {

struct GPGSIds {
  static inline std::string leaderboard_best_score = "CgkIkelvoraLBbest0";
  static inline std::string achievement_motor_speedy = "CgkIkelvoraACH0001";
  static inline std::string achievement_fully_loaded = "CgkIkelvoraACH0002";
  static inline std::string achievement_secret_achiever = "CgkIkelvoraACH0003";
  static inline std::string achievement_rust_busty = "CgkIkelvoraACH0004";
  static inline std::string achievement_speed_racer = "CgkIkelvoraACH0005";
  static inline std::string achievement_defending_champ = "CgkIkelvoraACH0006";
  static inline std::string achievement_speedy_hunt = "CgkIkelvoraACH0007";
  static inline std::string achievement_pertrolicios_love = "CgkIkelvoraACH0008";
  static inline std::string achievement_triple_crown = "CgkIkelvoraACH0009";
  static inline std::string achievement_radiator = "CgkIkelvoraACH0010";

  /// Takes the ids from a JSON object of the settings ({"leaderboard_best_score": "…", …});
  /// unknown keys and non-string values are ignored with a log line; empty text changes nothing.
  static void ApplySettings(std::string_view json);
};

}  // namespace kelvora
