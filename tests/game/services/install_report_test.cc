// The install report, run after run against a real store file.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/core/pref_keys.h"
#include "game/services/track_installs_handler.h"
#include "tests/game/services/startup_fixture.h"

namespace kelvora {
namespace {

// Checks that an install is counted once: the handler's routine asks the loopback server, and a
// success leaves a mark in the preference store that keeps later runs silent. ReportOnce plays one
// run, and Reopen comes between runs so that the next one sees only what reached the file.
class InstallReportTest : public StartupTest {
 protected:
  // One run's report: a fresh handler, its routine run to its end.
  void ReportOnce() {
    LoadScene("Run" + std::to_string(++runs));
    auto* handler = kel::GameObject::Create("PluginManager")->AddComponent<TrackInstallsHandler>();
    handler->TrackServer = server.Url("");
    handler->StartCoroutine(handler->Initialize());
    // isInitialized is set after a failed request too, so the loop ends either way. The limit is
    // 600 frames, about 10 seconds at 1/60 each.
    for (int i = 0; i < 600 && !handler->isInitialized; ++i) {
      Frames(1);
      kel::WaitForNetworkActivity(1.0 / 60.0);
    }
    ASSERT_TRUE(handler->isInitialized);
  }
  // The store as the next run finds it.
  void Reopen() {
    // Cleared first, because the assignment below destroys the store this pointer refers to.
    kel::PreferenceStore::SetCurrent(nullptr);
    store = kel::PreferenceStore::Open(data / "prefs.db");
    kel::PreferenceStore::SetCurrent(store.get());
  }
  int runs = 0;
};

TEST_F(InstallReportTest, OneRequestOnTheFirstRunAndNoneAfterASuccess) {
  ReportOnce();
  EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/gamedownload/installcount.php?gamesid=com.vantrel.kelvora"}));
  EXPECT_TRUE(log.Contains("Download count increased Successfully"));
  Reopen();
  EXPECT_EQ(store->GetString(kKeyCountIncreasedOnInstall), "Increased");
  ReportOnce();
  EXPECT_EQ(server.Hits("/gamedownload/installcount.php"), 1);
}

TEST_F(InstallReportTest, AFailedReportIsTriedAgainOnTheNextRun) {
  server.Serve("/gamedownload/installcount.php", "busy", 503);
  ReportOnce();
  EXPECT_TRUE(log.Contains("Download count couldn't be increased"));
  Reopen();
  EXPECT_FALSE(store->HasKey(kKeyCountIncreasedOnInstall));
  server.Serve("/gamedownload/installcount.php", "OK");
  ReportOnce();
  // One failed request and one retry make two; the missing key let the second run ask again.
  EXPECT_EQ(server.Hits("/gamedownload/installcount.php"), 2);
  EXPECT_EQ(store->GetString(kKeyCountIncreasedOnInstall), "Increased");
}

}  // namespace
}  // namespace kelvora
