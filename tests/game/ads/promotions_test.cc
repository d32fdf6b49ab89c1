// The publisher's promotions: the freshness rule, the base scene's picture overlay, the
// more-games downloads against a real server on 127.0.0.1, the icon and carousel, and the
// video panel.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/net/net.h"
#include "engine/prefs/prefs.h"
#include "engine/render/bitmap.h"
#include "engine/ui/ui.h"
#include "engine/video/video.h"
#include "game/ads/gif_ad_loading_handler.h"
#include "game/ads/gif_ad_showing_handler.h"
#include "game/ads/menu_ad_handler_vantrel.h"
#include "game/ads/promotion_downloads.h"
#include "game/ads/slider_menu_ad_handler.h"
#include "game/ads/slider_view_vantrel.h"
#include "game/ads/vantrel_ad_handler_vantrel.h"
#include "game/core/pref_keys.h"
#include "game/native/stack_manager.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "game/record/game_data_handler.h"
#include "game/scenes/base_scene.h"
#include "game/services/main_thread.h"
#include "game/services/plugin_manager.h"
#include "game/services/run_report.h"
#include "game/services/server_data_handler.h"
#include "sdk/nativeplugin/local_native_plugin.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/loopback/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace kelvora {
namespace {

using kel::sdk::NativeDevice;

// Sets up documents, preferences, cached files and installed packages by hand, then checks what
// the promotion handlers make of them. The shared fixture holds the documents `common` and `base`,
// a loopback server and the list `opened` of store addresses. A test changes the documents first
// and then calls StartHub, which copies them into the start-up object that outlives scene changes.
// After that it continues the start-up, loads a scene or starts a download routine, and runs
// frames until the result shows. The fixtures for the carousel and the video panel build their
// menu scene after StartHub, because their handlers read its record and documents.
kel::DateTime At(int y, int mo, int d, int h, int mi) { return *kel::DateTime::FromParts(y, mo, d, h, mi); }

// A picture file of `w` × `h` pixels in one colour.
std::string PictureBytes(int w, int h, kel::Color c = {0.9f, 0.5f, 0.1f, 1}) {
  // The picture goes through a temporary file, which is removed on return. The bytes are those of
  // a .png file even where a caller serves or stores them as .jpg. Equal arguments give equal
  // bytes, so a test can compare a downloaded file with a second call.
  kel::test::TempDir dir;
  kel::Bitmap(w, h, c).Save(dir / "p.png");
  std::ifstream in(dir / "p.png", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces a file that exists. The temporary stream closes at the end of the statement, so the
// file is complete when the function returns.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The start-up object with the hub (held, its start-up not run), the documents set by the
// test, the record, the dispatcher, the native bridge on its stand-in and the promotion
// handlers; then "BaseScene" (build index 1) and "Menu" as the game builds them.
class PromotionsTest : public kel::test::EngineTest {
 protected:
  // Creates no game objects: it leaves the documents and stores ready, so that a test can still
  // change `common` and `base` before StartHub copies them.
  void SetUp() override {
    kel::Application::Configure({.identifier = "com.vantrel.kelvora", .productName = "Kelvora",
                                 .persistentDataPath = dir.Path()});
    kel::Application::SetInternetReachability(kel::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Store addresses are collected instead of opened, and the tests compare the list to see which
    // game a tap leads to.
    kel::Application::SetSchemeHandler("market", [this](std::string_view url) { opened.emplace_back(url); });
    store = kel::PreferenceStore::OpenInMemory();
    kel::PreferenceStore::SetCurrent(store.get());
    kel::sdk::LocalNativePlugin::Register();
    common.MenuAd.VantrelAd = {.Landscape_Link = server.Url("/promo/land.png"),
                               .Portrait_Link = server.Url("/promo/port.png"),
                               .PackageName = "com.vantrel.citycabdriver"};
    common.GifAd = {.gameGifLink = server.Url("/promo/clip.mp4"), .gamePackage = "com.vantrel.megarampstunts",
                    .gameName = "Mega Ramp Stunts"};
    // Vantrel as the first entry lets the overlay show by default; OverlayTest sets other lists.
    base.MenuAds = {ADS::VANTREL};
  }

  // Call it once the documents are final. Later changes to `common` or `base` do not reach the
  // game; they have to be made on the ServerDataHandler's copies.
  void StartHub(std::vector<std::string> installed = {}, bool portrait = false) {
    NativeDevice::Get().Reset({.installedPackages = std::move(installed), .dataFolder = dir.Path()});
    LoadScene("SampleScene", [this, portrait] {
      auto* go = kel::GameObject::Create("PluginManager");
      // The object must outlive the scene changes that follow, since the base scene and the menu
      // use its handlers.
      kel::DontDestroyOnLoad(go);
      hub = go->AddComponent<PluginManager>();
      hub->SetEnabled(false);
      hub->isInternetAvailable = true;
      hub->isPotraitGame = portrait;
      auto* data = go->AddComponent<ServerDataHandler>();
      // Held like the hub, so the documents given here take the place of fetched ones.
      data->SetEnabled(false);
      data->CommonData = std::make_unique<CommonData>(common);
      data->BaseData = std::make_unique<BaseData>(base);
      data->baseDataOrigin.parsed = true;
      go->AddComponent<MainThread>();
      go->AddComponent<GameDataHandler>();
      go->AddComponent<VantrelLibHandler_Vantrel>();
      go->AddComponent<StackManager>();
      go->AddComponent<VantrelAdHandler_Vantrel>();
      go->AddComponent<GifAdLoadingHandler>();
    });
    // The base scene is the real one, while "Menu" is empty: for the start-up tests its name
    // becoming active is all the proof needed that the game moved on.
    kel::SceneManager::AddToBuild("BaseScene", BuildBaseScene);
    kel::SceneManager::AddToBuild("Menu", [] {});
    Frames(2);
  }

  /// Runs frames, giving the network its real time between them, until `done` holds.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
    // The condition is tested before each frame and once more at the end. Frames move the virtual
    // clock, while the pause gives real time to the loopback transfers; 600 full pauses of 1/60 s
    // make 10 s.
    for (int i = 0; i < maxFrames && !done(); ++i) {
      Frames(1);
      kel::WaitForNetworkActivity(1.0 / 60.0);
    }
    return done();
  }
  static std::string Scene() { return kel::SceneManager::GetActiveScene().name; }
  // The live record, not a copy: what a test adds here is what the handlers read. It exists after
  // StartHub.
  GameData& Record() { return *GameDataHandler::Instance->GameData; }

  kel::test::TempDir dir;
  kel::test::LoopbackServer server;
  std::unique_ptr<kel::PreferenceStore> store;
  CommonData common;
  BaseData base;
  PluginManager* hub = nullptr;
  std::vector<std::string> opened;
};

// --- The freshness rule, on the settable wall clock ---

struct FreshnessCase {
  const char* name;
  kel::DateTime downloaded;     // when the last download was made
  const char* storedPackage;    // the package then
  kel::DateTime now;            // this start
  // False removes the stored date after the download was marked, leaving the package alone in the
  // store.
  bool hasDate;
  bool fresh;
};

class FreshnessTest : public PromotionsTest, public ::testing::WithParamInterface<FreshnessCase> {};

// The download is marked with the game's own function at the first time and judged at the second,
// so the stored date has the form that the rule reads.
TEST_P(FreshnessTest, DecidesWhetherThePictureIsFetchedAgain) {
  const FreshnessCase& c = GetParam();
  engine->Wall().Set(c.downloaded);
  MarkPromotionDownloaded(kKeyPreviousPkg, kKeyLastDownloadTime, c.storedPackage, kel::DateTime::Now());
  if (!c.hasDate) store->DeleteKey(kKeyLastDownloadTime);
  engine->Wall().Set(c.now);
  EXPECT_EQ(IsPromotionFresh(kKeyPreviousPkg, kKeyLastDownloadTime, "com.vantrel.citycabdriver", kel::DateTime::Now()),
            c.fresh);
}

// A picture is fresh when the package is the same and the date is the same calendar day; elapsed
// time does not count. From 23:59 to 00:01 is two minutes but a new day, so it is fetched again,
// while 00:01 to 23:59 is nearly 24 hours and still fresh. A changed package or a missing date
// makes it stale at any hour.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreshnessTest,
    ::testing::Values(
        FreshnessCase{"At2359ThenAfterMidnight", At(2026, 12, 23, 23, 59), "com.vantrel.citycabdriver",
                      At(2026, 12, 24, 0, 1), true, false},
        FreshnessCase{"At0001ThenLateTheSameDay", At(2026, 12, 23, 0, 1), "com.vantrel.citycabdriver",
                      At(2026, 12, 23, 23, 59), true, true},
        FreshnessCase{"ThePackageChanged", At(2026, 12, 23, 10, 0), "com.vantrel.othergame", At(2026, 12, 23, 10, 5),
                      true, false},
        FreshnessCase{"NoStoredDate", At(2026, 12, 23, 10, 0), "com.vantrel.citycabdriver", At(2026, 12, 23, 10, 5),
                      false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The start-up picture step and the base scene's overlay ---

TEST_F(PromotionsTest, ThePictureStepDownloadsThePictureAndThenOpensTheBaseScene) {
  server.Serve("/promo/land.png", PictureBytes(600, 372), 200, "image/png");
  StartHub();
  hub->ContinueToGame();
  ASSERT_TRUE(RunUntil([] { return Scene() == "BaseScene"; }));
  // One request in all: the game is a landscape one, so the portrait link is left alone.
  EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/promo/land.png"}));
  EXPECT_TRUE(VantrelAdHandler_Vantrel::Instance->isIntialized);
  EXPECT_EQ(store->GetString(kKeyPreviousPkg), "com.vantrel.citycabdriver");
  // Compared in the stored form, which keeps the day that the freshness rule looks at.
  EXPECT_EQ(store->GetString(kKeyLastDownloadTime), StoredDate(kel::DateTime::Now()));
  EXPECT_TRUE(std::filesystem::exists(dir / "vantrel_ad.jpg"));
}

TEST_F(PromotionsTest, AFailedPictureDownloadStillReachesTheBaseSceneAndKeepsTheOldPicture) {
  WriteFile(dir / "vantrel_ad.jpg", PictureBytes(600, 372));
  std::string old = ReadFile(dir / "vantrel_ad.jpg");
  // The status and the type claim a picture, so the failure has to come from looking at the
  // content.
  server.Serve("/promo/land.png", "<html>not a picture</html>", 200, "image/png");
  StartHub();
  hub->ContinueToGame();
  ASSERT_TRUE(RunUntil([] { return Scene() == "BaseScene"; }));
  EXPECT_EQ(ReadFile(dir / "vantrel_ad.jpg"), old);
  // Without a stored package the picture is not fresh, so the next start tries again.
  EXPECT_FALSE(store->HasKey(kKeyPreviousPkg));
  EXPECT_EQ(RunReport::Get()["promotionDownloads"][0]["outcome"], "failed");
}

// A downgrade to plain http would let anyone on the way swap the picture: the server (plain
// http) sees a TLS greeting, never a request for the picture.
TEST_F(PromotionsTest, AnHttpsPictureIsNeverFetchedOverPlainHttp) {
  // The picture is there for a plain request, so zero hits cannot be explained by a missing file.
  server.Serve("/promo/land.png", PictureBytes(600, 372), 200, "image/png");
  // The same port under https: the connection reaches the server, but the handshake cannot
  // succeed. The link is changed before StartHub because that call copies it.
  common.MenuAd.VantrelAd.Landscape_Link = "https://127.0.0.1:" + std::to_string(server.Port()) + "/promo/land.png";
  StartHub();
  hub->ContinueToGame();
  ASSERT_TRUE(RunUntil([] { return Scene() == "BaseScene"; }));
  EXPECT_EQ(server.Hits("/promo/land.png"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "vantrel_ad.jpg"));
}

struct OverlayCase {
  const char* name;
  std::vector<ADS> menuAds;
  // Puts the running game's own identifier on the list of games that show no overlay.
  bool excludeOwnPackage;
  // The game the picture advertises is already on the device, which leaves nothing to promote.
  bool promotedInstalled;
  // Sets both the hub's orientation and the shape of the cached picture.
  bool portrait;
  bool shown;
};

class OverlayTest : public PromotionsTest, public ::testing::WithParamInterface<OverlayCase> {};

// Every case has a picture on disk, so when none is shown the reason lies in the configuration or
// the installed games, not in a missing file.
TEST_P(OverlayTest, ShowsThePictureOnlyWhenConfiguredAndPossible) {
  const OverlayCase& c = GetParam();
  base.MenuAds = c.menuAds;
  if (c.excludeOwnPackage) common.MenuAd.excludeMenuAds = {"com.other.game", "com.vantrel.kelvora"};
  WriteFile(dir / "vantrel_ad.jpg", c.portrait ? PictureBytes(338, 600) : PictureBytes(600, 372));
  StartHub(c.promotedInstalled ? std::vector<std::string>{"com.vantrel.citycabdriver"} : std::vector<std::string>{},
           c.portrait);
  engine->LoadSceneNow("BaseScene");
  // The result is not used. Without an overlay the menu opens and ends the loop early; with one,
  // all 30 frames pass in the base scene, which shows that it really waits.
  RunUntil([] { return Scene() == "Menu"; }, 30);

  MenuAdHandler_Vantrel* handler = MenuAdHandler_Vantrel::Instance.Get();
  if (!c.shown) {
    EXPECT_EQ(Scene(), "Menu") << "nothing to show: the base scene moves on";
    return;
  }
  ASSERT_EQ(Scene(), "BaseScene") << "the scene waits for the overlay to close";
  ASSERT_TRUE(handler && handler->MenuAd->ActiveSelf());
  ASSERT_TRUE(handler->menuAdTexture);
  // The texture has the size of the file, 338 × 600 or 600 × 372, so it was loaded from the cached
  // picture.
  EXPECT_EQ(handler->menuAdTexture->Width(), c.portrait ? 338 : 600);
  EXPECT_EQ(handler->menuAdTexture->Height(), c.portrait ? 600 : 372);
  EXPECT_EQ(handler->menuAd->sprite->Pivot(), (kel::Vector2{0, 0}));
  EXPECT_TRUE(MenuAdHandler_Vantrel::isAdLoaded);
}

// Order in the list matters. Admob ahead of Vantrel is passed over and the picture shows,
// IronSource ahead of Vantrel keeps it away, and Admob alone leaves nothing to show.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayTest,
    ::testing::Values(OverlayCase{"AdmobThenVantrelInBuildIndex1", {ADS::ADMOB, ADS::VANTREL}, false, false, false, true},
                      OverlayCase{"AdmobAlone", {ADS::ADMOB}, false, false, false, false},
                      OverlayCase{"AnotherNetworkFirst", {ADS::IRONSOURCE, ADS::VANTREL}, false, false, false, false},
                      OverlayCase{"OwnPackageExcluded", {ADS::VANTREL}, true, false, false, false},
                      OverlayCase{"PromotedGameInstalled", {ADS::VANTREL}, false, true, false, false},
                      OverlayCase{"Portrait", {ADS::VANTREL}, false, false, true, true},
                      OverlayCase{"Landscape", {ADS::VANTREL}, false, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromotionsTest, TappingThePictureOpensTheStoreAndReturningClosesTheOverlayOnce) {
  WriteFile(dir / "vantrel_ad.jpg", PictureBytes(600, 372));
  StartHub();
  // Clicks are delivered through the event system, so it has to exist before the tap below.
  engine->AddSystem(std::make_unique<kel::EventSystem>());
  engine->LoadSceneNow("BaseScene");
  Frames(2);
  MenuAdHandler_Vantrel* handler = MenuAdHandler_Vantrel::Instance.Get();
  ASSERT_TRUE(handler->MenuAd->ActiveSelf());
  ASSERT_TRUE(kel::EventSystem::Current()->Click(handler->menuAd->gameObject()));
  EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.vantrel.citycabdriver"}));
  // True stands for leaving the game and false for coming back. The frame between them lets the
  // first be handled on its own, since closing is tied to the return.
  engine->PostApplicationPause(true);
  Frames(1);
  EXPECT_EQ(Scene(), "BaseScene") << "leaving for the store changes nothing";
  engine->PostApplicationPause(false);
  Frames(2);
  EXPECT_EQ(Scene(), "Menu");

  // Later visits of the base scene move straight on.
  engine->LoadSceneNow("BaseScene");
  Frames(2);
  EXPECT_EQ(Scene(), "Menu");
}

// Online start-up signs in for the cloud step, whose end moves the base scene on: with the
// picture on screen that waits for the player.
TEST_F(PromotionsTest, TheCloudStepEndingWaitsForTheOverlayToClose) {
  WriteFile(dir / "vantrel_ad.jpg", PictureBytes(600, 372));
  StartHub();
  engine->LoadSceneNow("BaseScene");
  Frames(2);
  ASSERT_TRUE(GameSceneLink::Instance);
  // Called by hand in place of the sign-in that would end with it. The overlay is open, so the
  // request to move on has to wait.
  GameSceneLink::Instance->LoadGameScene();
  Frames(2);
  EXPECT_EQ(Scene(), "BaseScene");
  // Closing releases the waiting scene change, which happens within one frame.
  MenuAdHandler_Vantrel::Instance->Close();
  Frames(1);
  EXPECT_EQ(Scene(), "Menu");
}

// --- The more-games set ---

TEST_F(PromotionsTest, APackagesPictureAndIconComeFromItsShortNameInTheFolder) {
  // The short name is the part after the last dot: "x.y.z" gives "z", hence z_L.jpg for the
  // picture and z_I.png for the icon.
  server.Serve("/icons/z_L.jpg", PictureBytes(600, 372), 200, "image/jpeg");
  server.Serve("/icons/z_I.png", PictureBytes(128, 128), 200, "image/png");
  common.MiniMoreGames = {.isEnabled = true, .folderLocation = server.Url("/icons/"), .miniGamesPkg = {"x.y.z"},
                          .version = 3};
  StartHub();
  auto* handler = VantrelAdHandler_Vantrel::Instance.Get();
  handler->StartCoroutine(handler->DownloadMiniMoreGames());
  // The version in the record changes when the whole set is in, so it marks the end of the pass.
  ASSERT_TRUE(RunUntil([this] { return Record().miniMoregamesVersion == 3; }));
  EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/icons/z_L.jpg", "/icons/z_I.png"}));
  // Cached files are named by the game's place in the list, here 0, and not by its package.
  EXPECT_EQ(ReadFile(dir / "AD0.jpg"), PictureBytes(600, 372));
  EXPECT_EQ(ReadFile(dir / "AD0_I.png"), PictureBytes(128, 128));
  EXPECT_EQ(Record().miniMoregames.Items(), (std::vector<std::string>{"x.y.z"}));
}

TEST_F(PromotionsTest, TheListSwitchesOnlyWhenTheRunsIconCountReachesItsLength) {
  for (const char* n : {"a", "b", "c"}) {
    server.Serve(std::string("/icons/") + n + "_L.jpg", PictureBytes(60, 37), 200, "image/jpeg");
    server.Serve(std::string("/icons/") + n + "_I.png", PictureBytes(16, 16), 200, "image/png");
  }
  // Takes the place of b's icon served by the loop, so b's picture arrives but its icon does not.
  server.Serve("/icons/b_I.png", "missing", 404);
  common.MiniMoreGames = {.isEnabled = true, .folderLocation = server.Url("/icons/"),
                          .miniGamesPkg = {"p.a", "p.b", "p.c"}, .version = 2};
  StartHub();
  auto* handler = VantrelAdHandler_Vantrel::Instance.Get();
  handler->StartCoroutine(handler->DownloadMiniMoreGames());
  // The pass fetches one file after another, so nothing is in flight for a moment between two of
  // them: wait for the count itself.
  ASSERT_TRUE(RunUntil([] { return DownloadMiniGamesTask::count >= 2 && kel::NetworkTransfersInFlight() == 0; }));
  // The transfers have ended, but the routine needs frames to act on the last result.
  Frames(2);
  // The icons of a and c arrived, so 2 of 3 are counted and the list must not switch.
  EXPECT_EQ(DownloadMiniGamesTask::count, 2);
  EXPECT_TRUE(Record().miniMoregames.Empty()) << "an incomplete pass leaves the old cache";
  EXPECT_EQ(Record().miniMoregamesVersion, 0);

  // A second pass in the same run continues the count: its first icon completes the set.
  server.Serve("/icons/b_I.png", PictureBytes(16, 16), 200, "image/png");
  handler->StartCoroutine(handler->DownloadMiniMoreGames());
  // The count goes from 2 to 3 with the first icon of this pass, which equals the length of the
  // list, so the record takes the new list and version.
  ASSERT_TRUE(RunUntil([this] { return Record().miniMoregamesVersion == 2; }));
  EXPECT_EQ(Record().miniMoregames.Items(), (std::vector<std::string>{"p.a", "p.b", "p.c"}));
}

// The menu's icon and carousel over a cached set of three games, the second one installed.
class MoreGamesTest : public PromotionsTest {
 protected:
  // The order matters: the files lie on disk before the start, StartHub creates the record, the
  // record is filled, and then the menu is built over it.
  void StartWithCache() {
    common.MiniMoreGames = {.isEnabled = true, .folderLocation = "", .miniGamesPkg = {"p.a", "p.b", "p.c"}, .version = 1};
    // The file numbers follow the list, so AD0, AD1 and AD2 belong to p.a, p.b and p.c.
    for (int i = 0; i < 3; ++i) {
      WriteFile(dir / ("AD" + std::to_string(i) + ".jpg"), PictureBytes(60, 37));
      WriteFile(dir / ("AD" + std::to_string(i) + "_I.png"), PictureBytes(16, 16));
    }
    StartHub({"p.b"});
    for (const char* p : {"p.a", "p.b", "p.c"}) Record().miniMoregames.Add(p);
    // Equal to the version in the document. With the promotion on and the game online, a cache of
    // another version would not be used.
    Record().miniMoregamesVersion = 1;
    LoadScene("Menu", [this] { BuildMoreGames(); });
    Frames(1);
  }

  // The icon in its frame, the carousel page with its row, dots and item template.
  void BuildMoreGames() {
    auto* canvas = kel::GameObject::Create("Canvas");
    canvas->AddComponent<kel::Canvas>();
    scaler = canvas->AddComponent<kel::CanvasScaler>();
    // As wide as the test screen, so one canvas unit is one pixel and pointer moves can be
    // compared directly with row positions.
    scaler->referenceResolution = {1280, 720};
    kel::RectTransform& frame = kel::CreateUiObject("IconFrame", canvas->transform());
    kel::RectTransform& icon = kel::CreateUiObject("Icon", frame.transform());
    auto* handler = canvas->AddComponent<SliderMenuAdHandler>();
    handler->SliderMenuAdIcon = icon.gameObject().AddComponent<kel::Image>();
    // The frame starts hidden, so its becoming active tells a test that the handler has chosen an
    // icon.
    frame.gameObject().SetActive(false);
    kel::RectTransform& page = kel::CreateUiObject("Slider", canvas->transform());
    handler->SliderMenuAd = &page.gameObject();
    kel::RectTransform& view = kel::CreateUiObject("View", page.transform());
    kel::RectTransform& row = kel::CreateUiObject("Content", view.transform());
    kel::RectTransform& item = kel::CreateUiObject("Item", page.transform());
    item.gameObject().AddComponent<kel::Image>();
    item.gameObject().AddComponent<SliderView_Item_vantrel>();
    // A template for the carousel's items; it stays hidden itself.
    item.gameObject().SetActive(false);
    for (int i = 0; i < 3; ++i) {
      kel::RectTransform& dot = kel::CreateUiObject("Dot" + std::to_string(i), page.transform());
      handler->Dots.push_back(dot.gameObject().AddComponent<kel::Image>());
      dot.gameObject().SetActive(false);
    }
    carousel = view.gameObject().AddComponent<SliderView_Vantrel>();
    carousel->Content = &row;
    carousel->ScrollView = &view;
    carousel->ItemTemplate = &item.gameObject();
    carousel->UiScaler = scaler;
    // Sprites without a texture, told apart by name: the carousel needs one for the current dot
    // and one for the others, but nothing is drawn here.
    carousel->CheckedImage = std::make_shared<kel::Sprite>(nullptr, kel::Rect{}, kel::Vector2{}, "on");
    carousel->UnCheckedImage = std::make_shared<kel::Sprite>(nullptr, kel::Rect{}, kel::Vector2{}, "off");
    // Closed after everything is wired up; a test opens it through the icon or by activating the
    // page.
    page.gameObject().SetActive(false);
  }

  SliderMenuAdHandler& Icons() { return *SliderMenuAdHandler::Instance; }
  kel::CanvasScaler* scaler = nullptr;
  SliderView_Vantrel* carousel = nullptr;
};

TEST_F(MoreGamesTest, AnInstalledGameIsLeftOutOfTheIconAndTheCarousel) {
  StartWithCache();
  Icons().ShowMenuAdIcon();
  ASSERT_TRUE(RunUntil([this] { return Icons().SliderMenuAdIcon->transform().Parent()->gameObject().ActiveSelf(); }));
  // p.b is installed, so two of the three cached games remain, in their old order.
  EXPECT_EQ(Icons().pkgs, (std::vector<std::string>{"p.a", "p.c"}));
  EXPECT_TRUE(Icons().SliderMenuAdIcon->sprite);

  Icons().OnIconClick();
  Frames(1);
  EXPECT_EQ(carousel->items.size(), 2u);
  std::vector<bool> dots;
  for (auto& dot : Icons().Dots) dots.push_back(dot->gameObject().ActiveSelf());
  // One dot for each game shown; the third dot of the menu stays hidden.
  EXPECT_EQ(dots, (std::vector<bool>{true, true, false}));
  // The carousel opens on the game whose icon was tapped, not on the first one.
  EXPECT_EQ(carousel->ShowingItem, Icons().iconIndex);
  ASSERT_EQ(StackManager::Registered->pages.size(), 1u);
  // Opening the carousel put one page on the stack. Running the top entry closes that page and
  // takes it off again.
  StackManager::Registered->RunTop();  // the back button
  EXPECT_FALSE(Icons().SliderMenuAd->ActiveSelf());
  EXPECT_TRUE(StackManager::Registered->pages.empty());
}

// What the exit page and the language page do with the icon.
TEST_F(MoreGamesTest, TheIconHidesWithItsFrameAndComesBackWithAnother) {
  StartWithCache();
  // The reference stays good because the menu scene is not reloaded in this test.
  kel::GameObject& frame = Icons().SliderMenuAdIcon->transform().Parent()->gameObject();
  ASSERT_TRUE(RunUntil([&frame] { return frame.ActiveSelf(); })) << "the menu opens with an icon";
  Icons().ShowMoreGamesSideOff();
  EXPECT_FALSE(frame.ActiveSelf());
  EXPECT_FALSE(Icons().SliderMenuAdIcon->gameObject().ActiveSelf());
  Icons().ShowMenuAdIcon();
  // The icon comes back over some frames, so the test waits for it instead of checking at once.
  EXPECT_TRUE(RunUntil([&frame] { return frame.ActiveSelf(); }));
}

TEST_F(MoreGamesTest, WithThePromotionOffTheIconStillComesFromTheCache) {
  common.MiniMoreGames.isEnabled = false;
  StartWithCache();
  // StartWithCache sets the whole MiniMoreGames entry, switched on, so the switch is turned off
  // here in the copy the game reads.
  ServerDataHandler::Instance->CommonData->MiniMoreGames.isEnabled = false;
  ServerDataHandler::Instance->CommonData->MiniMoreGames.version = 9;  // a version the cache does not have
  // With the promotion off the versions are not compared: the cache holds 1, the document says 9,
  // and the cached icons stay usable.
  EXPECT_TRUE(SliderMenuAdHandler::CacheUsable());
  ServerDataHandler::Instance->CommonData->MiniMoreGames.isEnabled = true;
  EXPECT_FALSE(SliderMenuAdHandler::CacheUsable()) << "online with the promotion on, only the current set";
}

struct Swipe {
  const char* name;
  int startItem;
  // An empty list is a press and release in place. A last entry of 0 is a frame in which the
  // pointer rests before it is let go.
  std::vector<float> moves;  // pointer x change in each held frame
  // A leftward swipe goes to the next item and a rightward one to the item before; from item 2,
  // the last, left leads back to 0.
  int endItem;
  // The size of the last frame's move, kept between 50 and 100: -10 gives 50, -60 gives 60 and
  // -250 gives 100. After a still last frame the whole drag decides: -400 is past 320 and glides
  // at 50, while -200 is not and the row stays, speed 0.
  float speed;  // units the row moves in the frame of the release
};

class CarouselMotionTest : public MoreGamesTest, public ::testing::WithParamInterface<Swipe> {};

TEST_P(CarouselMotionTest, AReleaseMovesOneItemAtTheSpeedOfTheLastFrame) {
  const Swipe& s = GetParam();
  common.MiniMoreGames.miniGamesPkg = {"p.a", "p.b", "p.c"};
  StartWithCache();
  // Done before the page is activated, because the carousel leaves out installed games when it
  // fills its row.
  NativeDevice::Get().Reset({});  // all three games in the carousel
  Icons().SliderMenuAd->SetActive(true);
  Frames(1);
  ASSERT_EQ(carousel->childCount, 3);
  carousel->ShowingItem = s.startItem;
  // Items are 1280 units apart, so item 1 is in view with the row at -1280 and item 2 at -2560.
  carousel->Content->SetAnchoredPosition({-1280.f * static_cast<float>(s.startItem), 0});
  kel::InputState& input = engine->Input();
  float x = 800;
  // The press gets a frame of its own without movement, so the first entry of `moves` is measured
  // from x = 800.
  input.QueueMouseMove({x, 300});
  input.QueueMouseButton(0, true);
  Frames(1);
  for (float dx : s.moves) {
    input.QueueMouseMove({x += dx, 300});
    Frames(1);
  }
  // Taken while the button is still held, after the row has followed the drag, so the difference
  // below is the glide of the release frame alone.
  float before = carousel->Content->AnchoredPosition().x;
  input.QueueMouseButton(0, false);
  Frames(1);
  EXPECT_EQ(carousel->ShowingItem, s.endItem);
  // The size of the step is compared without its sign, since the row may glide either way.
  EXPECT_FLOAT_EQ(std::fabs(carousel->Content->AnchoredPosition().x - before), s.speed);
}

// The screen is 1280 wide in tests: a whole drag counts past 320.
INSTANTIATE_TEST_SUITE_P(
    Cases, CarouselMotionTest,
    ::testing::Values(Swipe{"SlowDragGlidesAt50", 0, {-40, -40, -10}, 1, 50},
                      Swipe{"FastFlickGlidesAt100", 0, {-250}, 1, 100},
                      Swipe{"MiddleSpeedKeepsIt", 0, {-60}, 1, 60},
                      Swipe{"RightwardGoesBack", 1, {120, 70}, 0, 70},
                      Swipe{"StillLastFrameLongDragCounts", 0, {-200, -200, 0}, 1, 50},
                      Swipe{"StillLastFrameShortDragStays", 0, {-200, 0}, 0, 0},
                      Swipe{"LeftPastTheLastWrapsToTheFirst", 2, {-80}, 0, 80},
                      // The glide speed of an earlier gesture (100 when the page opens) is no swipe.
                      Swipe{"ATapIsNoSwipe", 1, {}, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The video panel ---

class VideoPanelTest : public PromotionsTest {
 protected:
  void BuildPanel() {
    LoadScene("Menu", [this] {
      auto* canvas = kel::GameObject::Create("Canvas");
      canvas->AddComponent<kel::Canvas>();
      panel = &kel::CreateUiObject("VideoPanel", canvas->transform()).gameObject();
      kel::RectTransform& frame = kel::CreateUiObject("Frame", panel->transform());
      kel::RectTransform& board = kel::CreateUiObject("Board", frame.transform());
      kel::RectTransform& name = kel::CreateUiObject("Name", panel->transform());
      auto* handler = kel::CreateUiObject("Player", panel->transform()).gameObject().AddComponent<GifAdShowingHandler>();
      // The handler's parts are connected inside the builder, before a frame runs in the new
      // scene.
      handler->board = board.gameObject().AddComponent<kel::RawImage>();
      handler->GameName = name.gameObject().AddComponent<kel::Text>();
      handler->videoPlayer = handler->gameObject().AddComponent<kel::VideoPlayer>();
    });
  }
  // Frames until the handler's one-second test has seen the player's outcome.
  void SettleVideo() {
    // The decoder works in real time and the handler's test on the virtual clock. Waiting for the
    // player first means that 1.1 virtual seconds, just over one period, are enough for the
    // handler to see the outcome.
    if (auto* player = GifAdShowingHandler::Instace->videoPlayer.Get()) player->WaitUntilPrepared(10);
    RunFor(1.1);
  }
  kel::GameObject* panel = nullptr;
};

TEST_F(VideoPanelTest, AGeneratedClipPlaysInThePanelWithTheGamesName) {
  {
    // The inner block ends the writer before the panel opens the file. Ten frames of 32 × 24
    // pixels at 10 a second make a clip of one second, with every byte of frame i set to 20 × i.
    auto writer = kel::VideoWriter::Create(dir / "vantrel_gif_ad.mp4", 32, 24, 10);
    for (int i = 0; i < 10; ++i) writer->Write(std::vector<std::uint8_t>(32 * 24 * 4, static_cast<std::uint8_t>(20 * i)));
  }
  StartHub();
  // Says that this run has its video, which the panel looks at when the menu is built; set later,
  // it would find the panel already hidden.
  GifAdLoadingHandler::Instance->isDownloaded = true;
  BuildPanel();
  SettleVideo();
  GifAdShowingHandler& handler = *GifAdShowingHandler::Instace;
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_TRUE(handler.isLoaded);
  EXPECT_EQ(handler.GameName->text, "Mega Ramp Stunts");
  ASSERT_TRUE(handler.board->texture);
  EXPECT_EQ(handler.board->texture->Width(), 32);
  // Full scale on the frame around the board shows that the video has been revealed, beyond being
  // loaded.
  EXPECT_EQ(handler.board->transform().Parent()->LocalScale(), kel::Vector3::One());
  EXPECT_TRUE(handler.videoPlayer->IsPlaying());
  handler.onClick();
  EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.vantrel.megarampstunts"}));
}

TEST_F(VideoPanelTest, ADamagedFileHidesThePanel) {
  // The file exists and counts as downloaded, so what hides the panel is the player's failure to
  // open it.
  WriteFile(dir / "vantrel_gif_ad.mp4", "ftypisom but nothing a decoder can use");
  StartHub();
  GifAdLoadingHandler::Instance->isDownloaded = true;
  BuildPanel();
  SettleVideo();
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(GifAdShowingHandler::Instace->isLoaded);
  EXPECT_TRUE(log.Contains("PROMOTIONS: the promotion video cannot be played; its panel is hidden"));
}

TEST_F(VideoPanelTest, WithoutADownloadThePanelHidesUntilTheVideoArrives) {
  // A real clip from the assets, because the panel has to play it after the download.
  server.Serve("/promo/clip.mp4", ReadFile(std::filesystem::path(KELVORA_ASSETS_DIR) / "promotions/promo_video.mp4"),
               200, "video/mp4");
  StartHub();
  BuildPanel();
  Frames(1);
  EXPECT_FALSE(panel->ActiveSelf());
  auto* loader = GifAdLoadingHandler::Instance.Get();
  // Started on the loader, which sits on the start-up object. The menu is already open, so the
  // finished download has to bring the hidden panel back without a new scene.
  loader->StartCoroutine(loader->DownloadGifAd());
  ASSERT_TRUE(RunUntil([this] { return panel->ActiveSelf(); }));
  EXPECT_TRUE(loader->isDownloaded);
  // The video has a preference key of its own, apart from that of the picture, so the freshness of
  // one does not touch the other.
  EXPECT_EQ(store->GetString(kKeyPreviousGifPkg), "com.vantrel.megarampstunts");
  SettleVideo();
  EXPECT_TRUE(GifAdShowingHandler::Instace->isLoaded);
}

}  // namespace
}  // namespace kelvora
