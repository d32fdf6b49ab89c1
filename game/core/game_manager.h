// GameManager: the static facade over everything the player owns — the fixed vehicle catalogue
// with cash prices and rewarded-video counts, the unlock list, the video counters, cash, each
// vehicle's damage and the ramp-jump counter. Every operation reads or writes
// PreferenceStore::Current() at once, so nothing is cached and nothing needs saving.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

class GameManager {
 public:
  /// Slots in the catalogue, the unlock list and the video counters.
  static constexpr int kSlotCount = 50;

  // clang-format off
  /// Vehicle names by slot: "C1" … "C33", then "C35" (there is no "C34"), then 16 empty slots.
  static constexpr std::array<std::string_view, kSlotCount> DefinedNames = {
      "C1",  "C2",  "C3",  "C4",  "C5",  "C6",  "C7",  "C8",  "C9",  "C10",
      "C11", "C12", "C13", "C14", "C15", "C16", "C17", "C18", "C19", "C20",
      "C21", "C22", "C23", "C24", "C25", "C26", "C27", "C28", "C29", "C30",
      "C31", "C32", "C33", "C35", "",    "",    "",    "",    "",    "",
      "",    "",    "",    "",    "",    "",    "",    "",    "",    ""};
  /// Cash price by slot.
  static constexpr std::array<int, kSlotCount> LockCosts = {
      0,      0,      5000,   8000,   0,      7000,   5000,   10000,  5000,   4000,
      100000, 0,      50000,  2000,   40000,  12500,  7000,   0,      0,      32000,
      30000,  23000,  110000, 115000, 120000, 125000, 130000, 135000, 140000, 145000,
      150000, 20000,  25000,  12000,  15000,  15000,  15000,  15000,  15000,  15000,
      10000,  500,    1000,   12000,  15000,  15000,  15000,  15000,  15000,  15000};
  /// Rewarded videos that unlock each slot; also the first content of the stored counters.
  static constexpr std::array<int, kSlotCount> VideoUnlocks = {
      0, 0, 3, 3, 0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
      3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  // clang-format on
  /// Vehicles every player may drive without paying.
  static constexpr std::array<std::string_view, 7> AlwaysUnlocked = {"C1",  "C2",  "C5", "C12",
                                                                     "C15", "C19", "C22"};

  /// The vehicle the player last started driving ("" until then); lives for the process.
  static inline std::string SelectedVehicle;
  /// Whether the level is being replayed; lives for the process.
  static inline bool replay = false;

  /// The first slot named `vname` (exact, case-sensitive), or -1.
  static int SlotOf(std::string_view vname);

  /// The cash price of `vname`; -1 when the catalogue has no such name.
  static int GetCost(std::string_view vname);
  /// Videos still to watch for `vname` (the counters are created on first use); 0 for a name
  /// outside the catalogue.
  static int GetVideoCount(std::string_view vname);
  /// Lowers the video counter of `vname` by 1 (it may go below 0) and stores the counters.
  static void DecVideoCount(std::string_view vname);

  /// The stored unlock list: at least kSlotCount slots, "" for a free one.
  static std::vector<std::string> GetVlocks();
  /// Records `vehiclename` in the first free slot unless it already counts as unlocked.
  static void UnLockVehicle(std::string_view vehiclename);
  /// Whether `vname` may be driven without paying: always-unlocked, in the unlock list, or no
  /// videos left to watch (which includes every name outside the catalogue).
  static bool IsVUnLocked(std::string_view vname);

  /// The player's cash, 0 when never set.
  static int GetAvailableCash();
  /// Adds `csh` to the cash (saturating at the int range).
  static void AddCash(int csh);
  /// Takes `amount` from the cash unless that would make it negative; then nothing changes.
  static void DeductCash(int amount);

  /// Damage of `vname` in percent, 0 when never set.
  static int GetVehDamage(std::string_view vname);
  /// Adds `str` to the damage of `vname`, capped at 100.
  static void SetVehDamage(std::string_view vname, int str);
  /// Sets the damage of `sn` to 0.
  static void ResetDamage(std::string_view sn);

  /// The ramp-jump counter, one for the whole game; 0 when never set.
  static int RampJumpCount();
  /// Stores `value` as the ramp-jump counter.
  static void SetRampJumpCount(int value);

 private:
  static std::vector<int> ReadVideoCounters();
  static std::vector<std::string> ReadVlocks();
};

}  // namespace kelvora
