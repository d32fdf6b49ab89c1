// Paths the publisher's services share.
#pragma once

#include <filesystem>

namespace kelvora {

struct GameConstants_Vantrel {
  /// The persistent data folder followed by "/GameData.dat"; set once per run when the record
  /// handler wakes.
  static inline std::filesystem::path LocalGameDataPath;
};

}  // namespace kelvora
