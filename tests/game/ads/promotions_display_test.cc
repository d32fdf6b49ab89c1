// The menu's promotions drawn in a window: the video panel plays (its frames change on screen),
// the more-games icon opens the carousel, whose picture, arrows and dots are drawn where they
// are pressed. With KELVORA_SHOTS=DIR the menu and the carousel are saved there as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/application.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "engine/video/video.h"
#include "game/ads/gif_ad_loading_handler.h"
#include "game/ads/slider_menu_ad_handler.h"
#include "game/ads/slider_view_vantrel.h"
#include "game/core/pref_keys.h"
#include "game/record/game_data_handler.h"
#include "game/scenes/menu_scene.h"
#include "tests/engine/render/display_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;

class PromotionsDisplayTest : public kel::test::DisplayTest {
 protected:
  void SetUp() override {
    kel::Application::Configure({.identifier = "com.vantrel.kelvora", .productName = "Kelvora",
                                 .persistentDataPath = dir.Path()});
    // What earlier runs cached: the demo set of three games and the promotion video.
    fs::path demo = fs::path(KELVORA_ASSETS_DIR) / "promotions";
    const char* names[] = {"megarampstunts", "citycabdriver", "offroadjeeprally"};
    for (int i = 0; i < 3; ++i) {
      fs::copy_file(demo / "icons" / (std::string(names[i]) + "_L.jpg"), dir / ("AD" + std::to_string(i) + ".jpg"));
      fs::copy_file(demo / "icons" / (std::string(names[i]) + "_I.png"), dir / ("AD" + std::to_string(i) + "_I.png"));
    }
    fs::copy_file(demo / "promo_video.mp4", dir / "vantrel_gif_ad.mp4");
    OpenWindow(1280, 720);
    clock->SetFrameStep(0.05);
    events = &engine->AddSystem(std::make_unique<kel::EventSystem>());
    engine->AddSystem(std::make_unique<kel::TweenSystem>());
    store = kel::PreferenceStore::OpenInMemory();
    kel::PreferenceStore::SetCurrent(store.get());
    store->SetInt(kKeyCurrentDay, 1);  // today's bonus is claimed: the menu opens on its main page
    store->SetString(kKeyCurrentTime, kel::DateTime::Now().ToIsoString());

    LoadScene("Start", [] {
      auto* go = kel::GameObject::Create("PluginManager");
      kel::DontDestroyOnLoad(go);
      go->AddComponent<GameDataHandler>();
      go->AddComponent<GifAdLoadingHandler>();
    });
    Frames(1);
    GameData& record = *GameDataHandler::Instance->GameData;
    for (const char* p : {"com.vantrel.megarampstunts", "com.vantrel.citycabdriver", "com.vantrel.offroadjeeprally"})
      record.miniMoregames.Add(p);
    GifAdLoadingHandler::Instance->isDownloaded = true;
    LoadScene("Menu", BuildMenuScene);
  }
  void Shot(const std::string& name) {
    const char* out = std::getenv("KELVORA_SHOTS");
    if (out && *out) render->CaptureScreenshot(std::string(out) + "/" + name + ".png");
  }
  kel::Rect RectOf(const std::string& path) {
    kel::GameObject* go = kel::GameObject::Find(path);
    EXPECT_TRUE(go) << path;
    return go ? go->GetComponent<kel::RectTransform>()->ScreenRect() : kel::Rect{};
  }
  // A real click at the drawn centre of `path`.
  void Tap(const std::string& path) {
    kel::Vector2 c = RectOf(path).Center();
    PushClick(static_cast<int>(c.x), 720 - static_cast<int>(c.y), true);
    Frames(1);
    PushClick(static_cast<int>(c.x), 720 - static_cast<int>(c.y), false);
    Frames(1);
  }
  // Lets the video's decoder keep up with the frames as a real clock would.
  void PlayFor(int frames) {
    for (int i = 0; i < frames; ++i) {
      if (auto* player = kel::GameObject::FindObjectOfType<kel::VideoPlayer>()) player->WaitUntilBuffered(2);
      Frames(1);
    }
  }
  // A grid of the drawn pixels inside `r`.
  std::vector<kel::Color> Samples(kel::Rect r) const {
    std::vector<kel::Color> out;
    for (float y = r.y + 4; y < r.YMax() - 4; y += r.height / 12)
      for (float x = r.x + 4; x < r.XMax() - 4; x += r.width / 16) out.push_back(At({x, y}));
    return out;
  }
  kel::Color At(kel::Vector2 p) const { return PixelFromBottom(static_cast<int>(p.x), static_cast<int>(p.y)); }

  kel::test::TempDir dir;
  kel::EventSystem* events = nullptr;
  std::unique_ptr<kel::PreferenceStore> store;
};

TEST_F(PromotionsDisplayTest, TheVideoPlaysAndTheIconOpensTheCarousel) {
  if (auto* player = kel::GameObject::FindObjectOfType<kel::VideoPlayer>()) player->WaitUntilPrepared(10);
  PlayFor(30);  // the panel's once-a-second test sees the video prepared, then it plays
  const kel::Rect board = RectOf("MenuCanvas/MainPage/VideoPanel/Frame/Board");
  std::vector<kel::Color> before = Samples(board);
  PlayFor(20);
  Shot("menu_promotions");
  std::vector<kel::Color> after = Samples(board);
  int changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i)
    changed += std::fabs(before[i].r - after[i].r) + std::fabs(before[i].g - after[i].g) + std::fabs(before[i].b - after[i].b) > 0.1f;
  EXPECT_GT(changed, 5) << "a second later the video's ramps have moved on screen";
  EXPECT_GT(kel::GameObject::FindObjectOfType<kel::VideoPlayer>()->FramesShown(), 20);

  const std::string icon = "MenuCanvas/MoreGamePopup/Icon";
  ASSERT_TRUE(kel::GameObject::Find(icon) && kel::GameObject::Find(icon)->ActiveInHierarchy());
  Tap(icon);
  ASSERT_TRUE(SliderMenuAdHandler::Instance->SliderMenuAd->ActiveSelf());
  Frames(40);  // the row glides to the icon's game
  Shot("carousel");
  SliderView_Vantrel& carousel = *SliderView_Vantrel::Instance;
  EXPECT_EQ(carousel.items.size(), 3u);
  kel::Color picture = At({640, 400});
  EXPECT_GT(picture.r + picture.g + picture.b, 0.3f) << "the game's picture is drawn in the middle";
  int shown = carousel.ShowingItem;
  Tap("SliderCanvas/SliderMenuAd/Right");
  Frames(60);  // at 50 a frame, even the wrap from the last page back to the first
  EXPECT_EQ(carousel.ShowingItem, (shown + 1) % 3);
  EXPECT_EQ(carousel.Content->AnchoredPosition().x, -1280.f * static_cast<float>(carousel.ShowingItem));
  Shot("carousel_next");
  Tap("SliderCanvas/SliderMenuAd/Close");
  EXPECT_FALSE(SliderMenuAdHandler::Instance->SliderMenuAd->ActiveSelf());
}

}  // namespace
}  // namespace kelvora
