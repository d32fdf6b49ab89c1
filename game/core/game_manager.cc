// GameManager: the garage's rules over the preference store. Counters and lists read from the
// store are outside data: a short or damaged one is mended here rather than trusted, so a bad
// entry never crashes the game, never hands out a vehicle and never locks the garage for good.
#include "game/core/game_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_array_codec.h"

namespace kelvora {
namespace {

// The chosen vehicle and the replay flag belong to the run.
const kel::RunStatic kSelectedVehicleForTheRun(GameManager::SelectedVehicle);
const kel::RunStatic kReplayForTheRun(GameManager::replay);


kel::PreferenceStore& Store() { return kel::PreferenceStore::Current(); }

int ClampToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

int GameManager::SlotOf(std::string_view vname) {
  auto it = std::find(DefinedNames.begin(), DefinedNames.end(), vname);
  return it == DefinedNames.end() ? -1 : static_cast<int>(it - DefinedNames.begin());
}

int GameManager::GetCost(std::string_view vname) {
  int slot = SlotOf(vname);
  return slot < 0 ? -1 : LockCosts[slot];
}

// The stored video counters, first written from VideoUnlocks when absent. A stored array
// shorter than the catalogue (a damaged entry reads as empty) is padded with the catalogue's
// own counts for the missing slots: the player is neither given a vehicle nor refused one
// because of the damage, and DecVideoCount writes the mended array back.
std::vector<int> GameManager::ReadVideoCounters() {
  if (!Store().HasKey(kKeyVideoUnlockers))
    PrefsArrayCodec::SetIntArray(kKeyVideoUnlockers, VideoUnlocks);
  std::vector<int> counters = PrefsArrayCodec::GetIntArray(kKeyVideoUnlockers);
  for (std::size_t i = counters.size(); i < VideoUnlocks.size(); ++i)
    counters.push_back(VideoUnlocks[i]);
  return counters;
}

int GameManager::GetVideoCount(std::string_view vname) {
  std::vector<int> counters = ReadVideoCounters();
  int slot = SlotOf(vname);
  return slot < 0 ? 0 : counters[slot];
}

void GameManager::DecVideoCount(std::string_view vname) {
  std::vector<int> counters = ReadVideoCounters();
  int slot = SlotOf(vname);
  if (slot >= 0) counters[slot] = ClampToInt(static_cast<std::int64_t>(counters[slot]) - 1);
  PrefsArrayCodec::SetIntArray(kKeyVideoUnlockers, counters);
}

// The stored unlock list padded with free slots to the catalogue's size. A damaged entry reads
// as empty; written back as it was, it would leave no free slot ever again and every vehicle
// bought afterwards would be lost, so it gets its free slots back.
std::vector<std::string> GameManager::ReadVlocks() {
  std::vector<std::string> list = PrefsArrayCodec::GetStringArray(kKeyVLocks, "", kSlotCount);
  if (list.size() < static_cast<std::size_t>(kSlotCount)) list.resize(kSlotCount);
  return list;
}

std::vector<std::string> GameManager::GetVlocks() { return ReadVlocks(); }

bool GameManager::IsVUnLocked(std::string_view vname) {
  std::vector<std::string> list = ReadVlocks();
  bool found = std::find(list.begin(), list.end(), vname) != list.end();
  if (std::find(AlwaysUnlocked.begin(), AlwaysUnlocked.end(), vname) != AlwaysUnlocked.end()) {
    return true;
  }
  // Read even when found, so the video counters exist from the first check on.
  bool noVideosLeft = GetVideoCount(vname) <= 0;
  return found || noVideosLeft;
}

void GameManager::UnLockVehicle(std::string_view vehiclename) {
  bool already = IsVUnLocked(vehiclename);
  std::vector<std::string> list = ReadVlocks();
  if (!already) {
    auto freeSlot = std::find(list.begin(), list.end(), "");
    if (freeSlot != list.end()) {
      *freeSlot = vehiclename;
      kel::Log::Info("Successfully saved.");
    }
  }
  PrefsArrayCodec::SetStringArray(kKeyVLocks, list);
}

int GameManager::GetAvailableCash() { return Store().GetInt(kKeyAvailCash, 0); }

void GameManager::AddCash(int csh) {
  Store().SetInt(kKeyAvailCash, ClampToInt(static_cast<std::int64_t>(csh) + GetAvailableCash()));
}

void GameManager::DeductCash(int amount) {
  int cash = GetAvailableCash();
  std::int64_t rest = static_cast<std::int64_t>(cash) - amount;
  Store().SetInt(kKeyAvailCash, rest < 0 ? cash : ClampToInt(rest));
}

int GameManager::GetVehDamage(std::string_view vname) { return Store().GetInt(vname, 0); }

void GameManager::SetVehDamage(std::string_view vname, int str) {
  std::int64_t damage = static_cast<std::int64_t>(GetVehDamage(vname)) + str;
  Store().SetInt(vname, damage >= 100 ? 100 : ClampToInt(damage));
}

void GameManager::ResetDamage(std::string_view sn) { Store().SetInt(sn, 0); }

int GameManager::RampJumpCount() { return Store().GetInt(kKeyCount, 0); }

void GameManager::SetRampJumpCount(int value) { Store().SetInt(kKeyCount, value); }

}  // namespace kelvora
