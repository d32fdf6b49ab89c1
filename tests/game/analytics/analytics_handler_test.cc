// The reached-page fan-out, read back from the services' journal files.
#include "game/analytics/analytics_handler_vantrel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "game/analytics/service_handlers_vantrel.h"
#include "sdk/analytics/analytics_services.h"
#include "sdk/social/facebook_sdk.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvora {
namespace {

using Page = AnalyticsHandler_Vantrel::Page;
using nlohmann::json;

// Each test reports pages through the hub and then reads back what the services wrote under its
// own temporary directory. StartScene builds the wrappers, SetReachedPage fans a report out to
// them, and AllLines merges the journals into one time line.
class AnalyticsTest : public kel::test::EngineTest {
 protected:
  AnalyticsTest() {
    kel::Application::Configure({.identifier = "com.vantrel.kelvora", .productName = "Kelvora",
                                 .persistentDataPath = dir.Path()});
    // The services are reached through process-wide Get() objects, so they are reset onto this
    // test's directory to keep an earlier test's state and files out.
    kel::sdk::ResetAnalyticsServices(dir.Path());
    kel::sdk::FacebookSdk::Get().Reset(dir.Path());
  }
  void StartScene(bool withFacebook = true) {
    LoadScene("SampleScene", [this, withFacebook] {
      auto* hub = kel::GameObject::Create("PluginManager");
      hub->AddComponent<AnalyticsHandler_Vantrel>();
      hub->AddComponent<FirebaseAnalyticsHandler_Vantrel>();
      if (withFacebook) hub->AddComponent<FacebookHandler_Vantrel>();
      hub->AddComponent<HostAnalyticsHandler_Vantrel>();
      auto* ga = hub->AddComponent<GameAnalytics_Handler_Vantrel>();
      // Keys are filled in after AddComponent has returned, so a wrapper cannot read them in
      // anything that runs inside that call.
      ga->gameKey = "ga-game-key-0123";
      ga->secretKey = "ga-secret-key-4567";
      hub->AddComponent<AppFlyerHandler>()->AppFlyersID = "af-dev-key-89ab";
      hub->AddComponent<OneSignalHandler_Vantrel>()->OneSignalID = "os-app-id-cdef";
    });
    Frames(1);
  }
  // Every line of every journal, in the order they were written.
  std::vector<json> AllLines() {
    std::vector<json> lines;
    for (const char* file : {"analytics/firebase.jsonl", "social/facebook.jsonl", "analytics/host_analytics.jsonl",
                             "analytics/gameanalytics.jsonl", "analytics/appsflyer.jsonl"}) {
      // A service that has written nothing may have no file; the stream then fails to open and
      // adds no lines.
      std::ifstream in(dir / file);
      for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    }
    // The files are read one service after another, so the merged list has to be sorted by seq to
    // recover the order of writing across services.
    std::sort(lines.begin(), lines.end(), [](const json& a, const json& b) { return a["seq"] < b["seq"]; });
    return lines;
  }
  std::string AllText() {
    std::string all;
    // Walks the whole directory instead of the known journals, so a key written to an unexpected
    // file is found too.
    for (auto& e : std::filesystem::recursive_directory_iterator(dir.Path())) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path());
      all += std::string(std::istreambuf_iterator<char>(in), {});
    }
    return all;
  }
  kel::test::TempDir dir;
};

TEST_F(AnalyticsTest, OnePageReportReachesEachServiceOnceInOrder) {
  StartScene();
  // The social wrapper writes no events until this has run, so a test that expects all five
  // services calls it before reporting.
  FacebookHandler_Vantrel::Instance->Initialize();
  analytics_hub::SetReachedPage(Page::LC_page);
  const auto lines = AllLines();
  std::vector<std::string> services;
  for (const auto& l : lines) {
    EXPECT_EQ(l["event"], "LC_page");
    services.push_back(l["service"]);
  }
  // Comparing the whole list checks order and count together: a service reporting twice would make
  // it longer than five.
  EXPECT_EQ(services, (std::vector<std::string>{"firebase", "facebook", "host_analytics", "gameanalytics", "appsflyer"}));
  // Without a level, each service fills in its own form: no parameters for firebase, a sum of 1.0
  // for facebook, a fixed string for appsflyer.
  EXPECT_EQ(lines[0]["params"], json::array());
  EXPECT_EQ(lines[1]["params"], json::parse(R"([{"name":"_valueToSum","type":"float","value":1.0}])"));
  EXPECT_EQ(lines[4]["params"], json::parse(R"([{"name":"LC_page","type":"string","value":"Vantrel"}])"));
}

TEST_F(AnalyticsTest, ALevelTravelsInEachServicesOwnType) {
  StartScene();
  FacebookHandler_Vantrel::Instance->Initialize();
  analytics_hub::SetReachedPage("Level_Completed", 7);
  const auto lines = AllLines();
  // Stops the test here if a line is missing, since the checks below index up to lines[4].
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["params"], json::parse(R"([{"name":"level_no","type":"int","value":7}])"));
  // Only the second facebook parameter is compared here; the level does not come first for this
  // service.
  EXPECT_EQ(lines[1]["params"][1], json::parse(R"({"name":"Level_Completed","type":"object","value":7})"));
  EXPECT_EQ(lines[2]["params"], json::parse(R"([{"name":"Level_Completed","type":"object","value":7}])"));
  // JSON comparison treats 7 and 7.0 as equal, so it is the "type" field that tells the float form
  // from the int one.
  EXPECT_EQ(lines[3]["params"], json::parse(R"([{"name":"value","type":"float","value":7.0}])"));
  EXPECT_EQ(lines[4]["params"], json::parse(R"([{"name":"Level_Completed","type":"string","value":"7"}])"));
}

TEST_F(AnalyticsTest, SocialEventsWaitForTheSocialSdk) {
  StartScene();
  // Initialize is left out on purpose: the social event must be missing while the other four
  // services still write theirs.
  analytics_hub::SetReachedPage(Page::Pause_To_Home, 3);
  std::vector<std::string> services;
  for (const auto& l : AllLines()) services.push_back(l["service"]);
  EXPECT_EQ(services, (std::vector<std::string>{"firebase", "host_analytics", "gameanalytics", "appsflyer"}));
}

TEST_F(AnalyticsTest, MissingComponentsDropReports) {
  // Nothing in this test has created a hub yet, so the call must return without writing.
  analytics_hub::SetReachedPage(Page::LF_page);  // no fan-out at all
  EXPECT_TRUE(AllLines().empty());
  StartScene(false);  // a scene without the social wrapper
  analytics_hub::SetReachedPage(Page::LF_page);
  // Four lines are the five services less facebook. They also show that the earlier report was
  // dropped and not held back, as a replay would add more lines.
  EXPECT_EQ(AllLines().size(), 4u);
}

TEST_F(AnalyticsTest, ServicesStartWithTheirSettingsAndNeverWriteKeys) {
  // Set before StartScene because the firebase wrapper checks the status as the scene starts. The
  // checks below show that the other services start in spite of the failure.
  kel::sdk::FirebaseAnalytics::Get().dependencyStatus = kel::sdk::DependencyStatus::UnavailableMissing;
  StartScene();
  EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
  EXPECT_TRUE(kel::sdk::GameAnalytics::Get().IsInitialized());
  // The app id is the application identifier given to Configure, not the key set on the component.
  EXPECT_EQ(kel::sdk::AppsFlyer::Get().AppId(), "com.vantrel.kelvora");
  EXPECT_EQ(kel::sdk::AppsFlyer::Get().CallbackObject(), "AppsFlyerTrackerCallbacks");
  EXPECT_TRUE(kel::sdk::AppsFlyer::Get().ConversionDataRegistered());
  FacebookHandler_Vantrel::Instance->Initialize();
  EXPECT_EQ(kel::sdk::FacebookSdk::Get().Locale(), "en_US");
  // Makes the services write events, so the search below has journal text to look through.
  analytics_hub::SetReachedPage(Page::Menu_Page, 1);
  const std::string written = AllText();
  // These are the leading parts of the keys set in StartScene, so a key cut short after that part
  // is still caught.
  for (const char* key : {"ga-game-key", "ga-secret-key", "af-dev-key", "os-app-id"}) {
    EXPECT_EQ(written.find(key), std::string::npos) << key;
    // The log is searched as well as the files, since a key could also leak through a message.
    for (const auto& l : log.lines) EXPECT_EQ(l.text.find(key), std::string::npos) << key;
  }
}

// PageName needs no scene or services, so this runs without the fixture.
TEST(AnalyticsPage, NamesAreTheValuesAsWritten) {
  EXPECT_EQ(AnalyticsHandler_Vantrel::PageName(Page::Menu_Page), "Menu_Page");
  EXPECT_EQ(AnalyticsHandler_Vantrel::PageName(Page::VantrelAd_Clicked), "VantrelAd_Clicked");
  EXPECT_EQ(AnalyticsHandler_Vantrel::PageName(Page::None), "None");
  // Pins the number behind the name: a page inserted earlier in the enum would shift it and fail
  // here.
  EXPECT_EQ(static_cast<int>(Page::Level_Failed), 9);
}

}  // namespace
}  // namespace kelvora
