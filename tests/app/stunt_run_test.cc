// Stunt levels played end to end by the built-in player, headless, from the menu: each run
// pays 800 less its penalties, assesses the damage of the vehicle driven, and advances the
// level-complete and ramp-jump counters by one — as the run report says and the preference
// store keeps; online the doubled reward's video pays the level a second time.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "app/publisher_server.h"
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

// What one level's entry in the report must show: the page paid the cash left after the
// penalties (and, with a video, as much again), the damage went to twice the old damage plus
// 20 … 49 (at most 100), both counters went up by one, and the steps came in order.
void ExpectLevel(const nlohmann::json& level, int index, bool withVideo) {
  SCOPED_TRACE(level.dump(2));
  EXPECT_EQ(level["level"], index + 1);
  const int paid = level["cash"]["paid"];
  EXPECT_EQ(paid, CashAfterPenalties(level["penalties"]));
  EXPECT_EQ(level["cashShown"], std::to_string(paid));
  EXPECT_EQ(level["cash"]["doubled"], withVideo ? paid : 0);
  EXPECT_EQ(level["cash"]["after"], level["cash"]["before"].get<int>() + (withVideo ? 2 : 1) * paid);
  const int before = level["damage"]["before"], after = level["damage"]["after"];
  if (after < 100) {
    EXPECT_GE(after - 2 * before, 20);
    EXPECT_LE(after - 2 * before, 49);
  } else {
    EXPECT_GE(2 * before + 49, 100);
  }
  for (const char* counter : {"StuntKelvoraCOunt", "rampJumps"}) {
    EXPECT_EQ(level["counters"][counter]["before"], index) << counter;
    EXPECT_EQ(level["counters"][counter]["after"], index + 1) << counter;
  }
  std::vector<std::string> steps;
  long long frame = -1;
  for (const auto& s : level["steps"]) {
    steps.push_back(s["step"]);
    EXPECT_GE(s["frame"].get<long long>(), frame);
    frame = s["frame"];
  }
  std::vector<std::string> expected = {"pressed start drive", "stunt start", "result page", "pressed next", "level loaded afresh"};
  if (withVideo) expected.insert(expected.end(), {"pressed the doubled reward", "video shown", "video over"});
  for (const auto& step : expected) EXPECT_NE(std::find(steps.begin(), steps.end(), step), steps.end()) << step;
}

struct PlayedRun {
  nlohmann::json mode;
  std::unique_ptr<kel::PreferenceStore> store;
};

// `kelvora --headless --autoplay MODE --levels N` with the given settings.
PlayedRun PlayLevels(const kel::test::TempDir& dir, int levels, const nlohmann::json& settings, const std::string& mode = "stunt") {
  const auto data = dir / "data", report = dir / "report.json", settingsFile = dir / "settings.json";
  std::ofstream(settingsFile) << settings.dump();
  RunResult run = Spawn(dir, KELVORA_BINARY,
                        {"--headless", "--autoplay", mode, "--levels", std::to_string(levels), "--data-dir", data.string(),
                         "--report", report.string(), "--settings", settingsFile.string()});
  EXPECT_EQ(run.status, 0) << run.output;
  std::ifstream in(report);
  const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
  if (r.is_discarded()) return {};
  return {r["autoplay"]["modes"][0], kel::PreferenceStore::Open(data / "prefs.db")};
}

constexpr int kFirstDayBonus = 500;  // claimed on the way to the first level

TEST(StuntAutoplayTest, OfflineTheAutoplayPlaysStuntLevelsInARowFromTheMenu) {
  constexpr int kLevels = 2;
  kel::test::TempDir dir;
  const std::string nowhere = "http://127.0.0.1:" + std::to_string(kel::test::LoopbackServer::ClosedPort());
  PlayedRun run = PlayLevels(dir, kLevels, {{"InternetHandler", {{"probeURL", nowhere + "/probe"}}}});
  ASSERT_EQ(run.mode["name"], "stunt");
  ASSERT_TRUE(run.mode["ok"].get<bool>()) << run.mode.dump(2);
  const nlohmann::json& levels = run.mode["levels"];
  ASSERT_EQ(levels.size(), static_cast<std::size_t>(kLevels)) << run.mode.dump(2);
  int paidInAll = 0;
  for (int i = 0; i < kLevels; ++i) {
    ExpectLevel(levels[static_cast<std::size_t>(i)], i, false);
    paidInAll += levels[static_cast<std::size_t>(i)]["cash"]["paid"].get<int>();
  }
  // The store keeps what the pages said.
  ASSERT_TRUE(run.store);
  EXPECT_EQ(run.store->GetInt(kelvora::kKeyStuntCount, 0), kLevels);
  EXPECT_EQ(run.store->GetInt(kelvora::kKeyCount, 0), kLevels);
  EXPECT_EQ(run.store->GetInt(kelvora::kKeyAvailCash, 0), paidInAll + kFirstDayBonus);
  std::map<std::string, int> lastDamage;
  for (const auto& level : levels) lastDamage[level["vehicle"]] = level["damage"]["after"];
  for (const auto& [vehicle, damage] : lastDamage) EXPECT_EQ(run.store->GetInt(vehicle, -1), damage) << vehicle;
}

// The avatar scene's course plays the same way.
TEST(StuntAutoplayTest, TheAvatarSceneIsPlayedThroughToItsResultPageToo) {
  kel::test::TempDir dir;
  const std::string nowhere = "http://127.0.0.1:" + std::to_string(kel::test::LoopbackServer::ClosedPort());
  PlayedRun run = PlayLevels(dir, 1, {{"InternetHandler", {{"probeURL", nowhere + "/probe"}}}}, "avatar");
  ASSERT_TRUE(run.mode["ok"].get<bool>()) << run.mode.dump(2);
  ASSERT_EQ(run.mode["levels"].size(), 1u);
  EXPECT_EQ(run.mode["levels"][0]["scene"], "Avatar1");
  ExpectLevel(run.mode["levels"][0], 0, false);
}

// Online, against the publisher's server on loopback: the result page's interstitial is closed
// with its button, and the doubled reward's video is watched to its end and pays the level again.
TEST(StuntAutoplayTest, OnlineTheAutoplayTakesTheDoubledReward) {
  kelvora::PublisherServer server({.documents = KELVORA_ASSETS_DIR, .promotions = KELVORA_ASSETS_DIR});
  std::string error;
  ASSERT_GT(server.Start(error), 0) << error;
  kel::test::TempDir dir;
  PlayedRun run = PlayLevels(dir, 1,
                       {{"PluginManager",
                         {{"CommonDataURL", server.Url("/config/CommonData")},
                          {"BaseDataURL", server.Url("/config/BaseData")},
                          {"timeServiceURL", server.Url("/time")}}},
                        {"InternetHandler", {{"probeURL", server.Url("/probe")}}},
                        {"TrackInstallsHandler", {{"TrackServer", server.Url("")}}}});
  ASSERT_TRUE(run.mode["ok"].get<bool>()) << run.mode.dump(2);
  ASSERT_EQ(run.mode["levels"].size(), 1u);
  const nlohmann::json& level = run.mode["levels"][0];
  ExpectLevel(level, 0, true);
  EXPECT_EQ(level["interstitials"], 1);
  ASSERT_TRUE(run.store);
  EXPECT_EQ(run.store->GetInt(kelvora::kKeyAvailCash, 0), 2 * level["cash"]["paid"].get<int>() + kFirstDayBonus);
}

}  // namespace
