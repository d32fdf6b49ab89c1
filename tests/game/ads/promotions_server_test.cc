// The whole start-up against a real kelvora-server on 127.0.0.1 whose promotion files are
// told to fail in each way it knows: the game still reaches the menu, and the promotions
// cached from an earlier run stay in use.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/net/net.h"
#include "engine/prefs/prefs.h"
#include "engine/render/bitmap.h"
#include "engine/ui/ui.h"
#include "game/ads/menu_ad_handler_vantrel.h"
#include "game/core/pref_keys.h"
#include "game/record/game_data.h"
#include "game/record/game_data_handler.h"
#include "game/scenes/scene_list.h"
#include "game/services/run_report.h"
#include "game/services/settings.h"
#include "sdk/nativeplugin/local_native_plugin.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

// Runs the game's own scenes against a spawned server whose promotion files can be given a fault.
// SetUp leaves a cache in the data folder and keeps the bytes of its picture and icon, so a test
// can compare the files on disk with them later. StartUpToOverlay comes first in a test: it starts
// the server, learns its port from a file, writes documents that hold that port and loads the
// first scene. The test then closes the overlay, which lets start-up go on to the menu, and pumps
// frames with RunUntil until the downloads have ended.
extern char** environ;

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a comparison with remembered bytes
// also fails when the file has gone.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// kelvora-server as a child process on a free loopback port.
class ServerProcess {
 public:
  // Port 0 asks for any free port, and the child reports the one it got through `portFile`. The
  // constructor returns once that number is read or after ten seconds; a port still 0 then means
  // that the server did not come up.
  ServerProcess(const fs::path& documents, const std::string& fault, const fs::path& portFile) {
    std::vector<std::string> args = {KELVORA_SERVER_BIN, "--port", "0", "--port-file", portFile.string(),
                                     "--documents", documents.string(), "--quiet"};
    // Without a fault the flag is left out altogether. With "delay:300" the child gets "--fault"
    // and "promotions=delay:300".
    if (!fault.empty()) args.insert(args.end(), {"--fault", "promotions=" + fault});
    // These pointers reach into the strings of `args`, so `args` must not grow or change from here
    // until the spawn. The null entry ends the list, as posix_spawn requires.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Its output goes nowhere: a pipe it held open would keep the test runner waiting.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // posix_spawn takes the program as a path and does not search PATH for it. The child inherits
    // the environment of the test.
    posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (port_ == 0 && std::chrono::steady_clock::now() < deadline) {
      // The file is opened anew on each round. While it is missing or empty the read fails and
      // leaves `port_` at 0, which keeps the loop going.
      std::ifstream(portFile) >> port_;
      if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the child starting, not game time
    }
  }
  ~ServerProcess() {
    // With the initial -1, kill would signal every process this user may signal, so nothing is
    // sent unless a child was started.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Waiting reaps the child, so no zombie stays behind and the server has ended before its
    // folders are removed.
    waitpid(pid_, nullptr, 0);
  }
  int Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// The parameter is the fault. The slow-server test uses this fixture without a parameter, so SetUp
// and the helpers must not call GetParam; the fault is handed to StartUpToOverlay instead.
class PromotionFaultTest : public kel::test::EngineTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    // The documents in the asset folder are empty objects, so they bring no promotion links of
    // their own.
    std::ofstream(assets / "CommonData.txt") << "{}";
    std::ofstream(assets / "BaseData.txt") << "{}";
    kel::Application::Configure({.version = "1.2.0", .identifier = "com.vantrel.kelvora", .productName = "Kelvora",
                                 .persistentDataPath = data.Path(), .assetsPath = assets.Path()});
    kel::Application::SetInternetReachability(kel::NetworkReachability::ReachableViaLocalAreaNetwork);
    kel::sdk::LocalNativePlugin::Register();
    kel::sdk::NativeDevice::Get().Reset({.dataFolder = data.Path()});
    SeedOldCache();
    store = kel::PreferenceStore::Open(data / "prefs.db");
    kel::PreferenceStore::SetCurrent(store.get());
    store->SetString(kKeyPreviousPkg, "com.vantrel.oldgame");  // the picture is due again
    store->SetString(kKeyLastDownloadTime, "2026-01-01 00:00:00");
  }

  // What an earlier run left: an orange picture and a one-game set of version 0.
  void SeedOldCache() {
    // Solid orange, so that one pixel in the middle is enough to recognise this picture on the
    // overlay.
    kel::Bitmap(600, 372, {1, 0.5f, 0, 1}).Save(data / "vantrel_ad.jpg");
    kel::Bitmap(60, 37, {0, 0, 1, 1}).Save(data / "AD0.jpg");
    kel::Bitmap(16, 16, {0, 0, 1, 1}).Save(data / "AD0_I.png");
    GameData old;
    old.miniMoregames.Add("com.vantrel.oldgame");
    std::vector<std::uint8_t> bytes = SerializeGameData(old);
    std::ofstream(data / "GameData.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Read back after saving, since the tests compare the encoded files byte for byte and not the
    // bitmaps they came from.
    oldPicture = ReadFile(data / "vantrel_ad.jpg");
    oldIcon = ReadFile(data / "AD0_I.png");
  }

  // The documents name this server's own port, so they are written once it listens.
  void WriteDocuments(int port) {
    std::string base = "http://127.0.0.1:" + std::to_string(port) + "/promotions/";
    // A braced list becomes a JSON object when all its elements are pairs that begin with a
    // string; otherwise it is an array. The two package names are plain strings, so they stay an
    // array. Version 1 differs from the cached set's 0, which makes the set due for download.
    nlohmann::json common = {
        {"MenuAd", {{"VantrelAd", {{"Landscape_Link", base + "menu_ad_landscape.jpg"},
                                   {"Portrait_Link", base + "menu_ad_portrait.jpg"},
                                   {"PackageName", "com.vantrel.citycabdriver"}}}}},
        {"MiniMoreGames", {{"isEnabled", true}, {"folderLocation", base + "icons/"},
                           {"miniGamesPkg", {"com.vantrel.megarampstunts", "com.vantrel.citycabdriver"}},
                           {"version", 1}}},
        {"GifAd", {{"gameGifLink", base + "promo_video.mp4"}, {"gamePackage", "com.vantrel.megarampstunts"},
                   {"gameName", "Mega Ramp Stunts"}}}};
    std::ofstream(documents / "CommonData.json") << common.dump();
    std::ofstream(documents / "BaseData.json") << R"({"MenuAds": [0], "version": {"armv7": "1.2.0"}})";
    std::string server = "http://127.0.0.1:" + std::to_string(port);
    // The addresses for documents, time, probe and install tracking all lead to the same child,
    // while the fault is given for the promotions alone.
    Settings::LoadText(nlohmann::json{{"PluginManager",
                                       {{"CommonDataURL", server + "/config/CommonData"},
                                        {"BaseDataURL", server + "/config/BaseData"},
                                        {"timeServiceURL", server + "/time"}}},
                                      {"InternetHandler", {{"probeURL", server + "/probe"}}},
                                      {"TrackInstallsHandler", {{"TrackServer", server}}}}
                           .dump());
  }

  // Starts kelvora-server with the fault, then the game from its first scene, and runs until the
  // base scene's overlay logic has decided to show the picture.
  bool StartUpToOverlay(const std::string& fault) {
    // The order is fixed: the port is known once the server runs, the documents need the port, and
    // the first scene needs the settings that WriteDocuments loads.
    server = std::make_unique<ServerProcess>(documents.Path(), fault, documents / "port");
    if (server->Port() == 0) return false;
    WriteDocuments(server->Port());
    engine->AddSystem(std::make_unique<kel::EventSystem>());
    RegisterScenes();
    engine->LoadSceneNow(kSampleScene);
    return RunUntil([] { return MenuAdHandler_Vantrel::Instance && MenuAdHandler_Vantrel::isAdLoaded; });
  }
  // False when the button does not exist or the event system does not take the click, so a caller
  // can assert on it.
  static bool CloseOverlay() {
    kel::GameObject* close = kel::GameObject::Find("MenuAdCanvas/MenuAd/menuAd/Close");
    return close && kel::EventSystem::Current()->Click(*close);
  }

  // The condition is tested before each frame, so one that already holds costs no frame. The pause
  // gives the child real time to answer; if each lasts its full 1/60 s, 3000 frames allow 50 s.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      engine->RunFrame();
      kel::WaitForNetworkActivity(1.0 / 60.0);
    }
    // Asked once more, so a condition that came true in the last frame still counts.
    return done();
  }
  static std::string Scene() { return kel::SceneManager::GetActiveScene().name; }

  // Members are destroyed in reverse order: the store closes and the server stops before the
  // folders they use are deleted.
  kel::test::TempDir data, assets, documents;
  std::unique_ptr<ServerProcess> server;
  std::unique_ptr<kel::PreferenceStore> store;
  std::string oldPicture, oldIcon;
};

TEST_P(PromotionFaultTest, StartUpReachesTheMenuAndTheOldPromotionsStay) {
  // The failed download leaves the old picture, which the base scene shows.
  ASSERT_TRUE(StartUpToOverlay(GetParam()));
  Frames(1);
  MenuAdHandler_Vantrel* overlay = MenuAdHandler_Vantrel::Instance.Get();
  ASSERT_TRUE(overlay && overlay->MenuAd && overlay->MenuAd->ActiveSelf() && overlay->menuAdTexture);
  EXPECT_EQ(ReadFile(data / "vantrel_ad.jpg"), oldPicture);
  // The stored package is written after a successful download, so keeping the old one leaves the
  // picture due at the next start.
  EXPECT_EQ(store->GetString(kKeyPreviousPkg), "com.vantrel.oldgame");
  // Red is in the top byte and green in the next: orange gives 255 and about 128. The tolerance of
  // 8 allows for the losses of JPEG.
  std::uint32_t orange = overlay->menuAdTexture->PixelAt(300, 186);
  EXPECT_NEAR(static_cast<int>(orange >> 24), 255, 8);
  EXPECT_NEAR(static_cast<int>((orange >> 16) & 0xff), 128, 8);

  ASSERT_TRUE(CloseOverlay());
  ASSERT_TRUE(RunUntil([] { return Scene() == kMenuScene; }));
  // Let the more-games pass and the video download fail in their turn.
  ASSERT_TRUE(RunUntil([] { return kel::NetworkTransfersInFlight() == 0; }));
  Frames(3);
  const GameData& record = *GameDataHandler::Instance->GameData;
  EXPECT_EQ(record.miniMoregames.Items(), (std::vector<std::string>{"com.vantrel.oldgame"}));
  EXPECT_EQ(record.miniMoregamesVersion, 0);
  EXPECT_EQ(ReadFile(data / "AD0_I.png"), oldIcon);
  EXPECT_FALSE(fs::exists(data / "vantrel_gif_ad.mp4"));
  for (const auto& download : RunReport::Get()["promotionDownloads"]) EXPECT_EQ(download["outcome"], "failed");
}

INSTANTIATE_TEST_SUITE_P(Faults, PromotionFaultTest, ::testing::Values("fail", "fail:404", "drop", "garbage"),
                         [](const auto& info) {
                           // Test names may hold letters, digits and underscores, so "fail:404"
                           // becomes "fail404", which still differs from "fail".
                           std::string name = info.param;
                           std::erase(name, ':');
                           return name;
                         });

// A slow server only takes longer: every promotion arrives and replaces the old one.
TEST_F(PromotionFaultTest, ASlowServerStillDeliversEveryPromotion) {
  ASSERT_TRUE(StartUpToOverlay("delay:300"));
  // Start-up waits for the picture before it opens the base scene, so the new file is already in
  // place when the overlay shows.
  EXPECT_NE(ReadFile(data / "vantrel_ad.jpg"), oldPicture);
  EXPECT_EQ(store->GetString(kKeyPreviousPkg), "com.vantrel.citycabdriver");
  ASSERT_TRUE(CloseOverlay());
  ASSERT_TRUE(RunUntil([] { return Scene() == kMenuScene; }));
  // The set and the video arrive after the menu has opened and each has its own sign of
  // completion, so they are awaited one by one.
  ASSERT_TRUE(RunUntil([] { return GameDataHandler::Instance->GameData->miniMoregamesVersion == 1; }));
  ASSERT_TRUE(RunUntil([this] { return fs::exists(data / "vantrel_gif_ad.mp4"); }));
  // Two games, not three: the new list replaces the cached game and is not added to it.
  EXPECT_EQ(GameDataHandler::Instance->GameData->miniMoregames.Count(), 2u);
}

}  // namespace
}  // namespace kelvora
