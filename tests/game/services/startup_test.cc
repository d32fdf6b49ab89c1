// Start-up from "SampleScene" to "Menu": connectivity, documents and their fallbacks, the
// version check, the time service.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/record/game_data_handler.h"
#include "game/services/internet_handler.h"
#include "game/services/plugin_manager.h"
#include "game/services/server_data_handler.h"
#include "game/services/service_links.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "tests/game/services/startup_fixture.h"
#include "tests/support/pictures.h"

namespace kelvora {
namespace {

std::vector<int> Ints(const std::vector<ADS>& list) {
  std::vector<int> out;
  for (ADS a : list) out.push_back(static_cast<int>(a));
  return out;
}

ServerDataHandler& Data() { return *ServerDataHandler::Instance; }

TEST_F(StartupTest, OfflineStartReadsOnlyThePackagedDocuments) {
  settings["InternetHandler"]["probeURL"] = Unreachable("/probe");
  Start();
  ASSERT_TRUE(RunUntilScene("Menu"));

  EXPECT_EQ(loaded, (std::vector<std::string>{"SampleScene", "BaseScene", "Menu"}));
  EXPECT_FALSE(PluginManager::Instance->isInternetAvailable);
  EXPECT_EQ(server.Hits("/config/CommonData") + server.Hits("/config/BaseData") + server.Hits("/time"), 0);
  EXPECT_EQ(Data().CommonData->MoreGames, "packaged.more");
  EXPECT_EQ(Data().BaseData->version.armv7, "packaged");
  EXPECT_TRUE(Data().isInitilized);
  EXPECT_EQ(RunReport::Get()["online"], false);
  EXPECT_EQ(RunReport::Get()["documents"]["BaseData"]["source"], "packaged");
}

TEST_F(StartupTest, OnlineEachDocumentFallsBackOnItsOwnAndTheAdListsAreRewritten) {
  settings["PluginManager"]["CommonDataURL"] = Unreachable("/config/CommonData");
  Start();
  ASSERT_TRUE(RunUntilScene("Menu"));

  EXPECT_TRUE(PluginManager::Instance->isInternetAvailable);
  EXPECT_EQ(Data().CommonData->MoreGames, "packaged.more");
  EXPECT_EQ(Data().commonDataOrigin.source, DocumentSource::Packaged);
  EXPECT_EQ(Data().baseDataOrigin.source, DocumentSource::Server);
  EXPECT_EQ(Data().BaseData->exitPageAdType, 1);
  EXPECT_EQ(Ints(Data().BaseData->InterstitialAds), (std::vector<int>{4, 4}));
  EXPECT_EQ(Ints(Data().BaseData->RewardVideoAds), (std::vector<int>{4}));
  EXPECT_EQ(Ints(Data().BaseData->VideoAds), (std::vector<int>{2, 3}));
  // Set from the document when it loaded, then grown by each frame's time since.
  EXPECT_NEAR(PluginManager::Instance->lastShown, 12.5f, 0.5f);
  EXPECT_EQ(server.Hits("/config/BaseData"), 1);
}

TEST_F(StartupTest, WithBothSourcesOfADocumentFailingTheGameStillReachesTheMenu) {
  server.Serve("/config/BaseData", "down", 503);
  std::filesystem::remove(assets / "BaseData.txt");
  Start();
  ASSERT_TRUE(RunUntilScene("Menu"));
  EXPECT_EQ(RunReport::Get()["documents"]["BaseData"]["source"], "none");
  ASSERT_TRUE(Data().BaseData);  // at its initial values
  EXPECT_EQ(Data().BaseData->exitPageAdType, 0);
  EXPECT_EQ(Data().BaseData->InterstitialAdsShowingType, ADSHOWINGTYPE::ROTATIONAL);
  EXPECT_EQ(RunReport::Get()["versionCheck"]["outcome"], "skipped-no-document");
  EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const auto& line) {
    return line.text.starts_with("SERVERDATA: the packaged BaseData cannot be read");
  }));
}

// The exit image's address comes from a server document: it may name a web resource only,
// never a file of the device, even one that is a picture.
TEST_F(StartupTest, AFileAddressForTheExitImageIsRefused) {
  auto png = kel::test::PngBytes(2, 2, std::vector<std::uint8_t>(16, 255));
  std::ofstream(data / "picture.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  server.Serve("/config/BaseData", R"({"version": {"armv7": "1.2.0"}, "ExitGame": {"gameLink": ")" +
                                       kel::FileUrl(data / "picture.png") + R"("}})");
  Start();
  ASSERT_TRUE(RunUntilScene("Menu"));
  ASSERT_TRUE(RunUntilReported("exitImage"));
  EXPECT_EQ(RunReport::Get()["exitImage"], "failed");
  EXPECT_FALSE(PluginManager::Instance->gameExitTexture.IsValid());
}

TEST_F(StartupTest, TheExitImageIsDownloaded) {
  auto png = kel::test::PngBytes(3, 2, std::vector<std::uint8_t>(24, 128));
  server.Serve("/promotions/exit.png", std::string(png.begin(), png.end()), 200, "image/png");
  server.Serve("/config/BaseData", R"({"version": {"armv7": "1.2.0"}, "ExitGame": {"gameLink": ")" +
                                       server.Url("/promotions/exit.png") + R"("}})");
  Start();
  ASSERT_TRUE(RunUntilScene("Menu"));
  ASSERT_TRUE(RunUntilReported("exitImage"));
  EXPECT_EQ(RunReport::Get()["exitImage"], "downloaded");
  EXPECT_EQ(PluginManager::Instance->gameExitTexture.width, 3);
  EXPECT_EQ(PluginManager::Instance->gameExitTexture.height, 2);
}

// Consumers test the slots: neither is set while the second document is still on its way.
TEST_F(StartupTest, TheSlotsAreFilledTogetherWhenBothDocumentsAreIn) {
  server.Hold("/config/BaseData");
  Start();
  for (int i = 0; i < 600 && server.Hits("/config/BaseData") == 0; ++i) {
    engine->RunFrame();
    kel::WaitForNetworkActivity(1.0 / 60.0);
  }
  ASSERT_EQ(server.Hits("/config/CommonData"), 1);
  ASSERT_EQ(server.Hits("/config/BaseData"), 1);
  Frames(10);
  EXPECT_FALSE(Data().CommonData);
  EXPECT_FALSE(Data().BaseData);
  EXPECT_FALSE(Data().isInitilized);
  server.Release();
  ASSERT_TRUE(RunUntilScene("Menu"));
  EXPECT_EQ(Data().CommonData->MoreGames, "server.more");
  EXPECT_TRUE(Data().BaseData);
}

struct ReplyCase {
  const char* name;
  int status;
  const char* body;
  DocumentSource source;
  bool parsed;
  int exitPageAdType;
};

class DocumentReplyTest : public StartupTest, public ::testing::WithParamInterface<ReplyCase> {};

// A reply with an error status is a failed request, whatever its body: the packaged copy is
// used. A reply that does not parse leaves the initial values.
TEST_P(DocumentReplyTest, AnErrorStatusFallsBackAndAnUnreadableReplyKeepsInitialValues) {
  const ReplyCase& c = GetParam();
  server.Serve("/config/BaseData", c.body, c.status);
  Start();
  ASSERT_TRUE(RunUntilScene("Menu"));
  EXPECT_EQ(Data().baseDataOrigin.source, c.source);
  EXPECT_EQ(Data().baseDataOrigin.parsed, c.parsed);
  ASSERT_TRUE(Data().BaseData);
  EXPECT_EQ(Data().BaseData->exitPageAdType, c.exitPageAdType);
  EXPECT_EQ(log.Count("SERVERDATA: BaseData from the server cannot be read (the document is not JSON); its settings "
                      "keep their initial values"),
            c.parsed ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, DocumentReplyTest,
    ::testing::Values(ReplyCase{"NotJson", 200, "<html>maintenance</html>", DocumentSource::Server, false, 0},
                      ReplyCase{"Status500WithADocument", 500, R"({"exitPageAdType": 1})", DocumentSource::Packaged,
                                true, 2},
                      ReplyCase{"Status404WithAPage", 404, "<h1>404</h1>", DocumentSource::Packaged, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The native bridge as the version check sees it: records the alerts it is asked to open.
struct FakeBridge : NativeBridgeLink {
  void Awake() override { Instance = this; }
  void ShowAlertDialog(const std::string& message, const std::string& positive, const std::string& negative,
                       NativeDialogType kind) override {
    alerts.push_back(message + "|" + positive + "|" + negative + "|" + std::to_string(static_cast<int>(kind)));
  }
  void LoadWebView() override { ++webViews; }
  std::vector<std::string> alerts;
  int webViews = 0;
};

class VersionCheckTest : public StartupTest {
 protected:
  FakeBridge* AddBridge() {
    auto* go = kel::GameObject::Create("Bridge");
    kel::DontDestroyOnLoad(go);
    return go->AddComponent<FakeBridge>();
  }
};

TEST_F(VersionCheckTest, AnEqualVersionOpensNoDialog) {
  Start();
  FakeBridge* bridge = AddBridge();
  ASSERT_TRUE(RunUntilScene("Menu"));
  EXPECT_TRUE(bridge->alerts.empty());
  EXPECT_EQ(bridge->webViews, 1);
  EXPECT_EQ(RunReport::Get()["versionCheck"]["outcome"], "up-to-date");
}

TEST_F(VersionCheckTest, AnyDifferenceOffersTheUpdateAndTheGameStillContinues) {
  server.Serve("/config/BaseData", R"({"version": {"armv7": "1.2", "x86": "1.2.0"}})");
  Start();
  FakeBridge* bridge = AddBridge();
  EXPECT_FALSE(RunUntilScene("BaseScene", 600));  // held by the open dialog
  ASSERT_EQ(bridge->alerts, (std::vector<std::string>{"Please Update The Game To Latest Version!!!|Update|Cancel|4"}));
  PluginManager::Instance->OnUpdateVersionCancel();  // what the bridge does on "Cancel"
  EXPECT_TRUE(RunUntilScene("Menu"));
}

// A document that publishes no version (an empty or absent "armv7") offers nothing.
class NoVersionTest : public VersionCheckTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoVersionTest, NoPublishedVersionOffersNoUpdate) {
  server.Serve("/config/BaseData", GetParam());
  Start();
  FakeBridge* bridge = AddBridge();
  ASSERT_TRUE(RunUntilScene("Menu"));
  EXPECT_TRUE(bridge->alerts.empty());
  EXPECT_EQ(RunReport::Get()["versionCheck"]["outcome"], "no-version-published");
}

INSTANTIATE_TEST_SUITE_P(Documents, NoVersionTest,
                         ::testing::Values(R"({"version": {"armv7": ""}})", R"({"exitPageAdType": 1})"));

TEST_F(VersionCheckTest, WithoutTheNativeBridgeTheCheckGoesOnToTheGame) {
  server.Serve("/config/BaseData", R"({"version": {"armv7": "1.2"}})");
  Start();
  // A device without the native bridge.
  kel::Destroy(kel::GameObject::Find("PluginManager")->GetComponent<VantrelLibHandler_Vantrel>());
  ASSERT_TRUE(RunUntilScene("Menu"));
  EXPECT_EQ(RunReport::Get()["versionCheck"]["outcome"], "skipped-no-native-bridge");
}

// The in-house menu picture as start-up sees it: prepared on request, ready when told.
struct FakeMenuAd : MenuAdLink {
  void Awake() override { Instance = this; }
  void PrepareMenuAd() override { ++requests; }
  int requests = 0;
};

TEST_F(StartupTest, AnInHouseMenuAdFirstHoldsTheBaseSceneUntilItsPictureIsReady) {
  server.Serve("/config/BaseData", R"({"version": {"armv7": "1.2.0"}, "MenuAds": [0, 2]})");
  Start();
  auto* go = kel::GameObject::Create("MenuAd");
  kel::DontDestroyOnLoad(go);
  auto* menuAd = go->AddComponent<FakeMenuAd>();
  EXPECT_FALSE(RunUntilScene("BaseScene", 600));
  EXPECT_EQ(menuAd->requests, 1);
  PluginManager::Instance->OnVantrelAdLoaded();
  EXPECT_TRUE(RunUntilScene("Menu"));
}

class ProbeTest : public StartupTest {
 protected:
  // Starts up with the probe held at the server, and waits (in real time) until it is there.
  void StartWithHeldProbe() {
    server.Hold("/probe");
    Start();
    Frames(1);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.Hits("/probe") == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_EQ(server.Hits("/probe"), 1);
  }
  // Lets the held probe answer, and waits (in real time) until its answer is in.
  void AnswerProbe() {
    server.Release();
    while (kel::NetworkTransfersInFlight() > 0) kel::WaitForNetworkActivity(0.1);
  }
};

TEST_F(ProbeTest, AnAnswerAfterNineSecondsIsOnline) {
  StartWithHeldProbe();
  RunFor(9.0 - 1.0 / 60.0);  // no pacing: only frames pass
  AnswerProbe();
  ASSERT_TRUE(RunUntilScene("Menu"));
  EXPECT_TRUE(PluginManager::Instance->isInternetAvailable);
  EXPECT_FALSE(InternetHandler::Instance->failed);
  EXPECT_EQ(server.Hits("/config/BaseData"), 1);
}

TEST_F(ProbeTest, NoAnswerAfterElevenSecondsIsOfflineAndTheLateAnswerIsIgnored) {
  StartWithHeldProbe();
  RunFor(11.0 - 1.0 / 60.0);
  EXPECT_TRUE(InternetHandler::Instance->failed);
  EXPECT_FALSE(PluginManager::Instance->isInternetAvailable);
  AnswerProbe();
  ASSERT_TRUE(RunUntilScene("Menu"));
  EXPECT_FALSE(PluginManager::Instance->isInternetAvailable);
  EXPECT_EQ(server.Hits("/config/CommonData") + server.Hits("/config/BaseData") + server.Hits("/time"), 0);
  EXPECT_EQ(server.Hits("/probe"), 1);
}

// When the check finds no connection the record is loaded again from its file, so what the
// record held only in memory until then is gone; online it stays.
TEST_F(ProbeTest, AnOfflineStartLoadsTheRecordASecondTime) {
  StartWithHeldProbe();
  GameDataHandler::Instance->GameData->isRated = true;  // not saved
  RunFor(11.0);
  EXPECT_FALSE(PluginManager::Instance->isInternetAvailable);
  EXPECT_FALSE(GameDataHandler::Instance->GameData->isRated);
}

TEST_F(ProbeTest, AnOnlineStartKeepsTheRecordItLoaded) {
  StartWithHeldProbe();
  GameDataHandler::Instance->GameData->isRated = true;  // not saved
  AnswerProbe();
  ASSERT_TRUE(RunUntilScene("BaseScene"));
  EXPECT_TRUE(PluginManager::Instance->isInternetAvailable);
  EXPECT_TRUE(GameDataHandler::Instance->GameData->isRated);
}

TEST_F(StartupTest, CurrentDateTimeIsTheServersTimePlusTheSecondsSinceStart) {
  Start();
  ASSERT_TRUE(RunUntilScene("Menu"));
  ASSERT_TRUE(RunUntilReported("time"));
  RunFor(30.0);
  auto answer = *kel::DateTime::FromParts(2027, 1, 5, 7, 8, 9);
  EXPECT_EQ(PluginManager::Instance->CurrentDateTime(), answer.AddSeconds(kel::Time::RealtimeSinceStartup()));
  EXPECT_EQ(RunReport::Get()["time"], "server");
}

TEST_F(StartupTest, AMalformedTimeAnswerFallsBackToTheDeviceClock) {
  server.Serve("/time", "17-12-2026 19:05:09");
  auto device = *kel::DateTime::FromParts(2030, 6, 1, 12, 0, 0);
  engine->Wall().Set(device);
  Start();
  ASSERT_TRUE(RunUntilScene("Menu"));
  ASSERT_TRUE(RunUntilReported("time"));
  double since = kel::Time::RealtimeSinceStartup();
  // The device clock was read when the answer was refused, within the frames run so far.
  kel::DateTime now = PluginManager::Instance->CurrentDateTime();
  EXPECT_GE(now, device.AddSeconds(since));
  EXPECT_LE(now, device.AddSeconds(2 * since));
  EXPECT_EQ(RunReport::Get()["time"], "device");
}

}  // namespace
}  // namespace kelvora
