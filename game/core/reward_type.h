// What a rewarded video pays; passed with every show and kept until its outcome arrives.
#pragma once

#include <string_view>

namespace kelvora {

enum class RewardType_Vantrel : int {
  Revive = 0,
  DoubleReward = 1,
  Coins = 2,
  Unlock = 3,
  WatchToResume = 4,
  CoinsInGame = 5,
  WatchToRepair = 6,
};

/// The value's name as written ("DoubleReward"); "" for a value outside the table.
std::string_view RewardTypeName(RewardType_Vantrel type);

}  // namespace kelvora
