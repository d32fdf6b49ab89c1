// Start-up set up with settings it cannot use as they stand: an out-of-range request limit
// falls back to the default, an unknown next scene leads to the menu.
#include <gtest/gtest.h>

#include "game/services/plugin_manager.h"
#include "game/services/server_data_handler.h"
#include "tests/game/services/startup_fixture.h"
#include "tests/support/read_only.h"

namespace kelvora {
namespace {

class RequestLimitTest : public StartupTest, public ::testing::WithParamInterface<nlohmann::json> {};

TEST_P(RequestLimitTest, AnOutOfRangeLimitFallsBackToTheDefaultWithALogLine) {
  settings["Startup"]["requestTimeoutSeconds"] = GetParam();
  Start();
  EXPECT_EQ(PluginManager::Instance->requestTimeoutSeconds, 15);
  EXPECT_EQ(ServerDataHandler::Instance->requestTimeoutSeconds, 15);
  EXPECT_TRUE(log.Contains("SETTINGS: Startup.requestTimeoutSeconds must be a number from 0.1 to 600; using 15"));
}

INSTANTIATE_TEST_SUITE_P(Limits, RequestLimitTest,
                         ::testing::Values(nlohmann::json(0), nlohmann::json(-5), nlohmann::json(1e300),
                                           nlohmann::json("ten")));

TEST_F(StartupTest, ALimitInRangeIsKept) {
  settings["Startup"]["requestTimeoutSeconds"] = 2.5;
  Start();
  EXPECT_EQ(PluginManager::Instance->requestTimeoutSeconds, 2.5);
}

TEST_F(StartupTest, AnUnknownNextSceneIsLoggedAndTheMenuLoads) {
  settings["InternetHandler"]["probeURL"] = Unreachable("/probe");
  settings["PluginManager"]["NextScene"] = "NoSuchScene";
  Start();
  ASSERT_TRUE(RunUntilScene("Menu"));
  EXPECT_EQ(loaded, (std::vector<std::string>{"SampleScene", "BaseScene", "Menu"}));
  EXPECT_TRUE(log.Contains("SCENES: NextScene names no scene of the game; loading \"Menu\""));
}

// A data folder that cannot be written: the player keeps what the store holds for this run and
// is told once that progress cannot be saved.
TEST_F(StartupTest, AReadOnlyDataFolderPlaysWithWhatTheStoreHoldsAndSaysSoOnce) {
#if defined(__SANITIZE_THREAD__)
  // The start-up runs in a forked child and starts threads there, which ThreadSanitizer cannot
  // follow (it reports the child's new threads as reused ids); the other builds run it.
  GTEST_SKIP() << "threads started in a forked child are outside ThreadSanitizer's reach";
#endif
  ASSERT_TRUE(store->SetInt("KelvoraAvailCash", 4500));
  kel::PreferenceStore::SetCurrent(nullptr);
  store.reset();
  settings["InternetHandler"]["probeURL"] = Unreachable("/probe");
  kel::test::WithoutWriteAccess readOnly(data.Path());
  store = kel::PreferenceStore::Open(data / "prefs.db");
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->IsReadOnly());
  kel::PreferenceStore::SetCurrent(store.get());
  Start();
  ASSERT_TRUE(RunUntilScene("Menu"));
  EXPECT_EQ(store->GetInt("KelvoraAvailCash"), 4500);
  int told = 0;
  for (const auto& toast : RunReport::Get()["toasts"])
    if (toast["message"] == PluginManager::kProgressNotSaved) ++told;
  EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace kelvora
