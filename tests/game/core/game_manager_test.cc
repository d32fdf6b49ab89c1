// GameManager: the catalogue, the unlock rules, cash, damage and the ramp-jump counter over a
// real store, and what happens when the stored counters or list are short or damaged.
#include "game/core/game_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/core/prefs_array_codec.h"
#include "tests/game/core/memory_store_test.h"

namespace kelvora {
namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

using GameManagerTest = MemoryStoreTest;

// Pins the rules GameManager applies to prices, unlocks, cash and damage, using a fresh in-memory
// store for each test. Expected prices and video counts are written out here by hand, so a change
// to the game's own table has to be made twice to pass. Tests act through GameManager's static
// calls and often look at the raw store keys as well, which ties down the key names and formats
// that saved games depend on. The later ones plant short or damaged arrays and follow them through
// a read, a change and the write that mends them.
struct SlotRow {
  int slot;
  const char* name;
  int cost;
  int videos;
};

// The garage's price list, slot by slot.
// clang-format off
const SlotRow kCatalogue[] = {
    {0, "C1", 0, 0}, {1, "C2", 0, 0}, {2, "C3", 5000, 3}, {3, "C4", 8000, 3},
    {4, "C5", 0, 0}, {5, "C6", 7000, 3}, {6, "C7", 5000, 3}, {7, "C8", 10000, 3},
    {8, "C9", 5000, 3}, {9, "C10", 4000, 3}, {10, "C11", 100000, 3}, {11, "C12", 0, 3},
    {12, "C13", 50000, 3}, {13, "C14", 2000, 3}, {14, "C15", 40000, 3}, {15, "C16", 12500, 3},
    {16, "C17", 7000, 3}, {17, "C18", 0, 3}, {18, "C19", 0, 3}, {19, "C20", 32000, 3},
    {20, "C21", 30000, 3}, {21, "C22", 23000, 3}, {22, "C23", 110000, 3}, {23, "C24", 115000, 3},
    {24, "C25", 120000, 3}, {25, "C26", 125000, 3}, {26, "C27", 130000, 3}, {27, "C28", 135000, 3},
    {28, "C29", 140000, 3}, {29, "C30", 145000, 3}, {30, "C31", 150000, 3}, {31, "C32", 20000, 3},
    {32, "C33", 25000, 3}, {33, "C35", 12000, 3}, {34, "", 15000, 3}, {35, "", 15000, 3},
    {36, "", 15000, 3}, {37, "", 15000, 3}, {38, "", 15000, 3}, {39, "", 15000, 3},
    {40, "", 10000, 3}, {41, "", 500, 3}, {42, "", 1000, 3}, {43, "", 12000, 3},
    {44, "", 15000, 3}, {45, "", 15000, 3}, {46, "", 15000, 3}, {47, "", 15000, 3},
    {48, "", 15000, 3}, {49, "", 15000, 3},
};
// clang-format on

TEST_F(GameManagerTest, CatalogueHoldsEverySlotsNamePriceAndVideos) {
  // The loop visits only the rows listed here, so a slot added to the game without a row would go
  // unchecked. This stops the build instead.
  static_assert(std::size(kCatalogue) == GameManager::kSlotCount);
  for (const auto& row : kCatalogue) {
    EXPECT_EQ(GameManager::DefinedNames[row.slot], row.name) << row.slot;
    EXPECT_EQ(GameManager::LockCosts[row.slot], row.cost) << row.slot;
    EXPECT_EQ(GameManager::VideoUnlocks[row.slot], row.videos) << row.slot;
  }
}

TEST_F(GameManagerTest, GetCostLooksUpTheFirstSlotOfThatExactName) {
  // A miss gives -1, which stays distinct from a real price of 0 such as C1's. Nothing is trimmed
  // or case-folded, so "c3" and "C3 " miss, and C34 misses because the catalogue goes from C33 to
  // C35.
  const std::vector<std::pair<std::string, int>> cases = {
      {"C3", 5000}, {"C11", 100000}, {"C35", 12000}, {"C1", 0},
      {"C34", -1},  {"c3", -1},      {"C3 ", -1},    {"", 15000},  // "" finds slot 34
  };
  for (const auto& [name, cost] : cases) EXPECT_EQ(GameManager::GetCost(name), cost) << name;
}

TEST_F(GameManagerTest, AFreshGameHasNoCashAndCreatesTheCountersOnFirstUse) {
  EXPECT_EQ(GameManager::GetAvailableCash(), 0);
  // This has to come before the IsVUnLocked call, since asking about a lock is what writes the
  // counters. Reading the cash does not.
  EXPECT_FALSE(store_->HasKey("VideoUnlockers"));
  EXPECT_FALSE(GameManager::IsVUnLocked("C3"));
  EXPECT_TRUE(store_->HasKey("VideoUnlockers"));
  EXPECT_EQ(GameManager::GetVideoCount("C3"), 3);
  EXPECT_EQ(PrefsArrayCodec::GetIntArray("VideoUnlockers"),
            Ints(GameManager::VideoUnlocks.begin(), GameManager::VideoUnlocks.end()));
  EXPECT_EQ(GameManager::GetCost("C3"), 5000);
  EXPECT_EQ(GameManager::GetVlocks(), Strings(50, ""));
  // Unlike the counters, the unlock list is padded to 50 slots in the returned copy only. Reading
  // it leaves the store untouched.
  EXPECT_FALSE(store_->HasKey("KelvoraVLocks"));
  EXPECT_EQ(GameManager::GetVideoCount("C34"), 0);
}

TEST_F(GameManagerTest, OnAFreshGameOnlyTheAlwaysUnlockedAndUnknownNamesAreUnlocked) {
  // Neither price nor video count settles the answer alone: C15 costs 40000 and is open, while C18
  // costs 0 and is locked. Both need 3 videos in the catalogue.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"C1", true},    {"C2", true},   {"C5", true},   {"C12", true},  {"C15", true},
      {"C19", true},   {"C22", true},  {"C18", false}, {"C20", false}, {"C11", false},
      {"C13", false},  {"C21", false}, {"C3", false},  {"C35", false}, {"C34", true},
      {"Truck", true}, {"", true},  // "" is in every free slot of the list
  };
  for (const auto& [name, unlocked] : cases) {
    EXPECT_EQ(GameManager::IsVUnLocked(name), unlocked) << name;
  }
}

TEST_F(GameManagerTest, WatchingEveryVideoUnlocksWithoutAnEntryInTheList) {
  // C7 starts at 3, so four videos take it through 2, 1, 0 and -1. The count is not held at 0, and
  // a negative one must still mean unlocked.
  const std::vector<std::pair<int, bool>> afterEachVideo = {
      {2, false}, {1, false}, {0, true}, {-1, true}};
  for (const auto& [count, unlocked] : afterEachVideo) {
    GameManager::DecVideoCount("C7");
    EXPECT_EQ(GameManager::GetVideoCount("C7"), count);
    EXPECT_EQ(GameManager::IsVUnLocked("C7"), unlocked) << count;
  }
  EXPECT_EQ(GameManager::GetVideoCount("C6"), 3);
  EXPECT_FALSE(store_->HasKey("KelvoraVLocks"));

  // A name outside the catalogue changes nothing, but the counters are still stored.
  std::string before = store_->GetString("VideoUnlockers");
  // The text is compared whole, so a decrement that landed in some other slot would show up too.
  GameManager::DecVideoCount("C34");
  EXPECT_EQ(store_->GetString("VideoUnlockers"), before);
}

TEST_F(GameManagerTest, UnLockVehicleStoresANameOnceInTheFirstFreeSlot) {
  GameManager::UnLockVehicle("C3");
  GameManager::UnLockVehicle("C3");
  GameManager::UnLockVehicle("C20");
  Strings expected(50, "");
  expected[0] = "C3";
  expected[1] = "C20";
  EXPECT_EQ(GameManager::GetVlocks(), expected);
  EXPECT_EQ(PrefsArrayCodec::GetStringArray("KelvoraVLocks"), expected);
  // Three calls but two saves: by the second call C3 already counts as unlocked, so nothing is
  // added.
  EXPECT_EQ(log_.Count("Successfully saved."), 2);
  EXPECT_TRUE(GameManager::IsVUnLocked("C3"));
  EXPECT_FALSE(GameManager::IsVUnLocked("C4"));
}

TEST_F(GameManagerTest, NamesThatAlreadyCountAsUnlockedAreNeverStored) {
  // Three videos bring C9 from 3 to 0, so it is unlocked by its counter before UnLockVehicle is
  // asked to store it.
  for (int i = 0; i < 3; ++i) GameManager::DecVideoCount("C9");
  for (const char* name : {"C1", "C22", "C34", "Truck", "", "C9"}) {
    GameManager::UnLockVehicle(name);
    EXPECT_EQ(GameManager::GetVlocks(), Strings(50, "")) << name;
  }
  // The list is written back every time, so it now exists.
  EXPECT_TRUE(store_->HasKey("KelvoraVLocks"));
  // The message belongs to adding a name, not to writing the list, so it stays absent although the
  // list was written six times.
  EXPECT_EQ(log_.Count("Successfully saved."), 0);
}

TEST_F(GameManagerTest, AFullListRefusesANewNameSilently) {
  Strings full;
  // X0 to X49 take all 50 slots with names that are not in the catalogue, leaving no empty slot
  // for C3.
  for (int i = 0; i < 50; ++i) full.push_back("X" + std::to_string(i));
  PrefsArrayCodec::SetStringArray("KelvoraVLocks", full);
  GameManager::UnLockVehicle("C3");
  EXPECT_EQ(GameManager::GetVlocks(), full);
  EXPECT_FALSE(GameManager::IsVUnLocked("C3"));
  EXPECT_EQ(log_.Count("Successfully saved."), 0);
}

TEST_F(GameManagerTest, DeductCashKeepsTheBalanceWhenItWouldGoNegative) {
  struct Case {
    int cash, amount, after;
  };
  // A deduction is all or nothing: 500 - 600 leaves 500, not 0, while 600 - 600 may reach exactly
  // 0.
  const Case cases[] = {{500, 600, 500}, {600, 600, 0}, {1000, 1, 999}, {0, 0, 0}, {0, 1, 0}};
  for (const auto& c : cases) {
    store_->SetInt("KelvoraAvailCash", c.cash);
    GameManager::DeductCash(c.amount);
    EXPECT_EQ(GameManager::GetAvailableCash(), c.after) << c.cash << " - " << c.amount;
  }
}

TEST_F(GameManagerTest, AddCashAddsAndStopsAtTheLargestBalance) {
  GameManager::AddCash(250);
  GameManager::AddCash(1000);
  EXPECT_EQ(store_->GetInt("KelvoraAvailCash"), 1250);
  // 1250 plus the largest int does not fit in an int, so the sum has to stop at the limit rather
  // than wrap to a negative balance.
  GameManager::AddCash(std::numeric_limits<int>::max());
  EXPECT_EQ(GameManager::GetAvailableCash(), std::numeric_limits<int>::max());
  // Deducting the smallest int would mean adding 2147483648, a number an int cannot hold. The
  // balance must neither wrap nor move.
  GameManager::DeductCash(std::numeric_limits<int>::min());
  EXPECT_EQ(GameManager::GetAvailableCash(), std::numeric_limits<int>::max());
}

TEST_F(GameManagerTest, DamageAddsUpToACapOf100PerVehicle) {
  // Hits of 30 add up to 30, 60 and 90; the fourth would make 120 and is held at 100, as is the
  // fifth.
  for (int expected : {30, 60, 90, 100, 100}) {
    GameManager::SetVehDamage("C7", 30);
    EXPECT_EQ(GameManager::GetVehDamage("C7"), expected);
  }
  // Damage is kept under the bare vehicle name, so a vehicle named like another preference key
  // would share its entry.
  EXPECT_EQ(store_->GetInt("C7"), 100);
  EXPECT_EQ(GameManager::GetVehDamage("C8"), 0);
  GameManager::SetVehDamage("C8", 250);
  EXPECT_EQ(GameManager::GetVehDamage("C8"), 100);
  GameManager::ResetDamage("C7");
  EXPECT_EQ(GameManager::GetVehDamage("C7"), 0);
  // Resetting stores a 0 and keeps the key.
  EXPECT_TRUE(store_->HasKey("C7"));
}

TEST_F(GameManagerTest, RampJumpCountIsOneStoredCounter) {
  EXPECT_EQ(GameManager::RampJumpCount(), 0);
  GameManager::SetRampJumpCount(4);
  EXPECT_EQ(GameManager::RampJumpCount(), 4);
  // The raw key is checked as well because getter and setter would still agree after a rename,
  // while counts already saved would be lost.
  EXPECT_EQ(store_->GetInt("KelvoraCount"), 4);
}

// The text goes into the store directly, past the codec's setters, which is how unreadable entries
// can be planted.
struct DamagedCountersCase {
  const char* name;
  std::string stored;  // raw text under "VideoUnlockers"
};

// Short or unreadable counters are mended from the catalogue: a slot the stored array lacks
// reads as the catalogue's count, and the next video writes the whole array back.
TEST_F(GameManagerTest, ShortOrDamagedCountersReadAsTheCatalogueForMissingSlots) {
  const std::vector<DamagedCountersCase> cases = {
      {"one element of 5", PrefsArrayCodec::EncodeIntArray(Ints{5})},
      {"empty array", PrefsArrayCodec::EncodeIntArray(Ints{})},
      {"not base64", "garbage"},
  };
  for (const auto& c : cases) {
    store_->SetString("VideoUnlockers", c.stored);
    // Only the first case holds a value for slot 0. Its 5 differs from the catalogue's 0 for C1,
    // which shows that a stored count wins where there is one.
    bool keepsFirst = c.stored == PrefsArrayCodec::EncodeIntArray(Ints{5});
    EXPECT_EQ(GameManager::GetVideoCount("C1"), keepsFirst ? 5 : 0) << c.name;
    EXPECT_EQ(GameManager::GetVideoCount("C7"), 3) << c.name;
    EXPECT_EQ(GameManager::GetVideoCount("C35"), 3) << c.name;
    EXPECT_FALSE(GameManager::IsVUnLocked("C7")) << c.name;
    EXPECT_TRUE(GameManager::IsVUnLocked("C5")) << c.name;

    GameManager::DecVideoCount("C7");
    Ints expected(GameManager::VideoUnlocks.begin(), GameManager::VideoUnlocks.end());
    if (keepsFirst) expected[0] = 5;
    // C7 is slot 6: it read as the catalogue's 3, and one video makes it 2. The other missing
    // slots are written with their catalogue counts.
    expected[6] = 2;
    EXPECT_EQ(PrefsArrayCodec::GetIntArray("VideoUnlockers"), expected) << c.name;
  }
}

TEST_F(GameManagerTest, ADamagedUnlockListGetsItsFreeSlotsBack) {
  store_->SetString("KelvoraVLocks", "AwIA|C");  // announces more than it holds
  EXPECT_EQ(GameManager::GetVlocks(), Strings(50, ""));
  EXPECT_TRUE(log_.Contains("Corrupt preference file for KelvoraVLocks"));

  // The damaged text read as 50 empty slots, so C3 takes the first one and the full list replaces
  // the bad entry.
  GameManager::UnLockVehicle("C3");
  Strings expected(50, "");
  expected[0] = "C3";
  EXPECT_EQ(PrefsArrayCodec::GetStringArray("KelvoraVLocks"), expected);
  EXPECT_TRUE(GameManager::IsVUnLocked("C3"));

  // A list stored shorter than the catalogue is padded the same way.
  PrefsArrayCodec::SetStringArray("KelvoraVLocks", Strings{"C4"});
  // C4 keeps slot 0 and C6 takes slot 1, the first one added by the padding.
  GameManager::UnLockVehicle("C6");
  expected[0] = "C4";
  expected[1] = "C6";
  EXPECT_EQ(PrefsArrayCodec::GetStringArray("KelvoraVLocks"), expected);
}

TEST_F(GameManagerTest, EveryChangeIsInTheStoreAtOnce) {
  // Nothing is cached in GameManager: a new store installed under it is what it reads.
  GameManager::AddCash(100);
  auto other = kel::PreferenceStore::OpenInMemory();
  other->SetInt("KelvoraAvailCash", 7);
  // The current store is set by plain pointer and owned here, so store_ is put back before `other`
  // goes out of scope.
  kel::PreferenceStore::SetCurrent(other.get());
  EXPECT_EQ(GameManager::GetAvailableCash(), 7);
  kel::PreferenceStore::SetCurrent(store_.get());
  EXPECT_EQ(GameManager::GetAvailableCash(), 100);
}

}  // namespace
}  // namespace kelvora
