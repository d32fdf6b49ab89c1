// Stunt levels played end to end by the built-in player, headless, from the menu: each run
// pays 800 less its penalties, assesses the damage of the vehicle driven, and advances the
// level-complete and ramp-jump counters by one — as the run report says and the preference
// store keeps.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>

#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "tests/app/spawn_game.h"
#include "tests/support/loopback/loopback_server.h"

namespace {

using kelvora::test::RunResult;
using kelvora::test::Spawn;

// What a level's cash should come to after its penalties, replayed from the report: 20 less
// per ramp contact while above 200, replaced by 100, 150 or 200 after a fall-out.
int CashAfterPenalties(const nlohmann::json& penalties) {
  int cash = 800;
  for (const auto& p : penalties) {
    const int now = p["cash"];
    if (p["kind"] == "ramp") {
      EXPECT_GT(cash, 200) << p.dump();
      EXPECT_EQ(now, cash - 20) << p.dump();
    } else {
      EXPECT_TRUE(now == 100 || now == 150 || now == 200) << p.dump();
    }
    cash = now;
  }
  return cash;
}

TEST(StuntRunTest, TheAutoplayPlaysStuntLevelsInARowFromTheMenu) {
  constexpr int kLevels = 2;
  kel::test::TempDir dir;
  const auto data = dir / "data", report = dir / "report.json";
  RunResult run = Spawn(dir, KELVORA_BINARY,
                        {"--headless", "--autoplay", "stunt", "--levels", std::to_string(kLevels), "--data-dir", data.string(),
                         "--report", report.string(), "--set",
                         "InternetHandler.probeURL=http://127.0.0.1:" +
                             std::to_string(kel::test::LoopbackServer::ClosedPort()) + "/probe"});
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(report);
  const nlohmann::json r = nlohmann::json::parse(in);
  const nlohmann::json& mode = r["autoplay"]["modes"][0];
  ASSERT_EQ(mode["name"], "stunt");
  ASSERT_TRUE(mode["ok"].get<bool>()) << mode.dump(2);
  const nlohmann::json& levels = mode["levels"];
  ASSERT_EQ(levels.size(), static_cast<std::size_t>(kLevels)) << mode.dump(2);

  int paidInAll = 0;
  for (int i = 0; i < kLevels; ++i) {
    const nlohmann::json& level = levels[static_cast<std::size_t>(i)];
    SCOPED_TRACE(level.dump(2));
    EXPECT_EQ(level["level"], i + 1);
    const int paid = level["cash"]["paid"];
    EXPECT_EQ(paid, CashAfterPenalties(level["penalties"]));
    EXPECT_EQ(level["cashShown"], std::to_string(paid));
    EXPECT_EQ(level["cash"]["doubled"], 0);  // offline: no video to double it
    paidInAll += paid;
    // Twice the old damage plus 20 … 49, at most 100.
    const int before = level["damage"]["before"], after = level["damage"]["after"];
    if (after < 100) {
      EXPECT_GE(after - 2 * before, 20);
      EXPECT_LE(after - 2 * before, 49);
    } else {
      EXPECT_GE(2 * before + 49, 100);
    }
    for (const char* counter : {"StuntKelvoraCOunt", "rampJumps"}) {
      EXPECT_EQ(level["counters"][counter]["before"], i) << counter;
      EXPECT_EQ(level["counters"][counter]["after"], i + 1) << counter;
    }
    // The run went through the stunt start, and the steps are in the order they happened.
    std::vector<std::string> steps;
    long long frame = -1;
    for (const auto& s : level["steps"]) {
      steps.push_back(s["step"]);
      EXPECT_GE(s["frame"].get<long long>(), frame);
      frame = s["frame"];
    }
    for (const char* step : {"pressed start drive", "stunt start", "result page", "pressed next", "level loaded afresh"})
      EXPECT_NE(std::find(steps.begin(), steps.end(), step), steps.end()) << step;
  }

  // The store keeps what the pages said.
  auto store = kel::PreferenceStore::Open(data / "prefs.db");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt(kelvora::kKeyStuntCount, 0), kLevels);
  EXPECT_EQ(store->GetInt(kelvora::kKeyCount, 0), kLevels);
  constexpr int kFirstDayBonus = 500;  // claimed on the way to the first level
  EXPECT_EQ(store->GetInt(kelvora::kKeyAvailCash, 0), paidInAll + kFirstDayBonus);
  std::map<std::string, int> lastDamage;
  for (const auto& level : levels) lastDamage[level["vehicle"]] = level["damage"]["after"];
  for (const auto& [vehicle, damage] : lastDamage) EXPECT_EQ(store->GetInt(vehicle, -1), damage) << vehicle;
}

}  // namespace
