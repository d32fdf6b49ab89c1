// Start-up against the publisher's server with every fault it can be told, on every route:
// where each document came from, what the time, install report and exit image came to, that
// the menu is reached and by when on the game's clock, and that no failed document ever offers
// an update. Also no server at all, and a server that takes requests and never answers.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/publisher_server.h"
#include "engine/core/time.h"
#include "game/services/run_report.h"
#include "tests/game/services/startup_fixture.h"
#include "tests/support/pictures.h"

namespace kelvora {
namespace {

// What a start-up should come to.
struct Outcome {
  bool online = true;
  const char* common = "server";  // where each document came from
  const char* base = "server";
  bool baseParsed = true;
  const char* time = "server";
  const char* install = "sent";
  const char* exitImage = "downloaded";
  double menuBy = 5;     // the latest the menu may load, in seconds of the game's clock
  double menuAfter = 0;  // and the earliest (a limit that must have run out first)
};

struct FaultCase {
  std::string name;
  std::vector<std::string> faults;  // kelvora-server's --fault values
  bool noServer = false;
  Outcome expected;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

constexpr double kProbeLimit = 10;    // the connectivity check's frames
constexpr double kRequestLimit = 15;  // every other start-up request

// A fault on one route, and what it makes of the start-up.
FaultCase OneFault(const std::string& route, const std::string& kind) {
  FaultCase c{route + "_" + kind, {route + "=" + (kind == "delay" ? "delay:200" : kind == "fail404" ? "fail:404" : kind)}};
  Outcome& o = c.expected;
  const bool answers = kind == "delay";               // the reply comes, late
  const bool gives200 = answers || kind == "garbage";  // a reply with a good status
  const bool hangs = kind == "hang";
  if (route == "CommonData" || route == "BaseData") {
    const char* source = gives200 ? "server" : "packaged";
    (route == "CommonData" ? o.common : o.base) = source;
    // A BaseData that cannot be read names no exit image.
    if (route == "BaseData" && kind == "garbage") o.baseParsed = false, o.exitImage = "failed";
    if (hangs) o.menuAfter = kRequestLimit, o.menuBy = kRequestLimit + 2;
  } else if (route == "probe") {
    if (!gives200) o = {.online = false, .common = "packaged", .base = "packaged", .time = "device"};
    if (hangs) o.menuAfter = kProbeLimit, o.menuBy = kProbeLimit + 2;
  } else if (route == "time") {
    if (!answers) o.time = "device";
  } else if (route == "installcount") {
    if (!gives200) o.install = "failed";
  } else if (route == "promotions") {
    if (!answers) o.exitImage = "failed";
  }
  return c;
}

std::vector<FaultCase> AllCases() {
  std::vector<FaultCase> cases;
  for (const char* route : PublisherServer::kRoutes)
    for (const char* kind : {"delay", "fail", "fail404", "drop", "garbage", "hang"}) cases.push_back(OneFault(route, kind));
  cases.push_back({"NoServer", {}, true,
                   {.online = false, .common = "packaged", .base = "packaged", .time = "device", .install = "failed",
                    .exitImage = "failed"}});
  std::vector<std::string> hangEverywhere;
  for (const char* route : PublisherServer::kRoutes) hangEverywhere.push_back(std::string(route) + "=hang");
  cases.push_back({"AcceptsAndNeverAnswers", hangEverywhere, false,
                   {.online = false, .common = "packaged", .base = "packaged", .time = "device", .install = "failed",
                    .exitImage = "failed", .menuBy = kProbeLimit + 2, .menuAfter = kProbeLimit}});
  return cases;
}

class NetworkFaultsTest : public StartupTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  // Frames on the game's clock, each held at most 2 ms of real time for the network: fast
  // through the limits, yet a reply on loopback still arrives within a few frames.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    while (!done() && kel::Time::RealtimeSinceStartup() < maxSeconds) {
      engine->RunFrame();
      kel::WaitForNetworkActivity(0.002);
    }
    return done();
  }
  static bool Has(const char* key) { return RunReport::Get().contains(key); }
};

TEST_P(NetworkFaultsTest, StartUpFallsBackRouteByRouteAndReachesTheMenuInTime) {
  const FaultCase& c = GetParam();
  kel::test::TempDir documents, promotions;
  PublisherServerOptions options{.documents = documents.Path(), .promotions = promotions.Path(), .keepAlive = false};
  for (const auto& fault : c.faults) {
    std::string error;
    ASSERT_TRUE(PublisherServer::AddFault(options.faults, fault, error)) << error;
  }
  PublisherServer publisher(options);
  std::string error;
  ASSERT_GT(publisher.Start(error), 0) << error;
  const std::string base = c.noServer ? Unreachable("") : publisher.Url("");
  if (c.noServer) publisher.Stop();

  // The same version as the application: an update offered would come from a failed document.
  const std::string exitImage = base + "/promotions/exit.png";
  WriteText(documents / "CommonData.json", R"({"MoreGames": "server.more"})");
  WriteText(documents / "BaseData.json",
            R"({"version": {"armv7": "1.2.0"}, "exitPageAdType": 1, "ExitGame": {"gameLink": ")" + exitImage + R"("}})");
  WriteText(assets / "BaseData.txt",
            R"({"version": {"armv7": "packaged"}, "exitPageAdType": 2, "ExitGame": {"gameLink": ")" + exitImage + R"("}})");
  auto png = kel::test::PngBytes(2, 2, std::vector<std::uint8_t>(16, 200));
  std::ofstream(promotions / "exit.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  settings = {{"PluginManager",
               {{"CommonDataURL", base + "/config/CommonData"},
                {"BaseDataURL", base + "/config/BaseData"},
                {"timeServiceURL", base + "/time"}}},
              {"InternetHandler", {{"probeURL", base + "/probe"}}},
              {"TrackInstallsHandler", {{"TrackServer", base}}}};
  Start();

  const Outcome& want = c.expected;
  ASSERT_TRUE(RunUntil([] { return kel::SceneManager::GetActiveScene().name == "Menu"; }, want.menuBy))
      << "no menu by " << want.menuBy << " s";
  EXPECT_GE(kel::Time::RealtimeSinceStartup(), want.menuAfter);
  EXPECT_EQ(loaded, (std::vector<std::string>{"SampleScene", "BaseScene", "Menu"}));
  // The services that do not hold up the menu end within their own limit.
  const double menuAt = kel::Time::RealtimeSinceStartup();
  EXPECT_TRUE(RunUntil([] { return Has("time") && Has("installReport") && Has("exitImage"); }, menuAt + kRequestLimit + 2));

  const nlohmann::json& report = RunReport::Get();
  EXPECT_EQ(report["online"], want.online);
  EXPECT_EQ(report["documents"]["CommonData"]["source"], want.common);
  EXPECT_EQ(report["documents"]["BaseData"]["source"], want.base);
  EXPECT_EQ(report["documents"]["BaseData"]["parsed"], want.baseParsed);
  EXPECT_EQ(report["time"], want.time);
  EXPECT_EQ(report["installReport"], want.install);
  EXPECT_EQ(report["exitImage"], want.exitImage);
  EXPECT_NE(report["versionCheck"]["outcome"], "update-offered");
  if (want.online && std::string(want.base) == "server" && want.baseParsed) {
    EXPECT_EQ(report["versionCheck"]["outcome"], "up-to-date");
  }
  EXPECT_FALSE(report.contains("alerts"));
}

INSTANTIATE_TEST_SUITE_P(Faults, NetworkFaultsTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kelvora
