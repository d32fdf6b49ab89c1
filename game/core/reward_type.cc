// Reward type names, as the outcome log line writes them.
#include "game/core/reward_type.h"

namespace kelvora {

std::string_view RewardTypeName(RewardType_Vantrel type) {
  switch (type) {
    case RewardType_Vantrel::Revive: return "Revive";
    case RewardType_Vantrel::DoubleReward: return "DoubleReward";
    case RewardType_Vantrel::Coins: return "Coins";
    case RewardType_Vantrel::Unlock: return "Unlock";
    case RewardType_Vantrel::WatchToResume: return "WatchToResume";
    case RewardType_Vantrel::CoinsInGame: return "CoinsInGame";
    case RewardType_Vantrel::WatchToRepair: return "WatchToRepair";
  }
  return "";
}

}  // namespace kelvora
