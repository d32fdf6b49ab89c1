// Task levels played end to end by the built-in player, headless, from the menu: each level
// ends on the result page (the thief caught, the level's cash paid, the next theme after it) or
// on the fail page when the 61 seconds are up (nothing paid, the same theme again).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "tests/app/spawn_game.h"

namespace {

using kelvora::test::RunResult;
using kelvora::test::Spawn;

TEST(TaskRun, LevelsInARowEndOnTheResultOrTheFailPageAndTheThemesMoveOnAfterACatch) {
  kel::test::TempDir dir;
  const auto report = dir / "report.json";
  const RunResult run = Spawn(dir, KELVORA_BINARY,
                              {"--headless", "--autoplay", "task", "--levels", "5", "--seed", "11", "--data-dir", (dir / "data").string(),
                               "--report", report.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(report);
  const auto r = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(r.is_discarded());
  const auto& mode = r["autoplay"]["modes"][0];
  ASSERT_EQ(mode["name"], "task");
  EXPECT_TRUE(mode["failures"].empty()) << mode["failures"].dump();
  const auto& levels = mode["levels"];
  ASSERT_EQ(levels.size(), 5u);
  int caught = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const auto& l = levels[i];
    SCOPED_TRACE(l.dump());
    EXPECT_GE(l["task"].get<int>(), 0);
    EXPECT_LT(l["task"].get<int>(), 5);
    EXPECT_TRUE(l["thief"] == "on foot" || l["thief"] == "vehicle");
    const double left = l["timeLeft"], chase = l["chaseSeconds"];
    if (l["outcome"] == "caught") {
      ++caught;
      EXPECT_EQ(l["cashPaid"], 800);
      EXPECT_GT(left, 0.0);
      EXPECT_LT(left, 61.0);
      EXPECT_LT(chase, 61.0);
    } else {
      ASSERT_EQ(l["outcome"], "time up");
      EXPECT_EQ(l["cashPaid"], 0);
      EXPECT_EQ(left, 0.0);
      EXPECT_NEAR(chase, 61.0, 0.3);
    }
    if (i + 1 < levels.size()) {
      const int theme = l["theme"], next = levels[i + 1]["theme"];
      EXPECT_EQ(next, l["outcome"] == "caught" ? (theme + 1) % 4 : theme) << "level " << i + 1;
    }
  }
  EXPECT_EQ(mode["caught"], caught);
}

}  // namespace
