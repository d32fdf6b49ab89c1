// The result pages in a window: the drawn next button takes a real mouse click through the
// event system, and each page is drawn at two screen sizes (the pictures are kept in the
// folder KELVORA_PAGE_SHOTS names, to be looked at, when it is set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/scene.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/localization/language_handler.h"
#include "game/localization/text_reader.h"
#include "game/menu/menu.h"
#include "game/result/level_complete.h"
#include "tests/engine/render/display_fixture.h"
#include "tests/game/gameplay/level_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvora {
namespace {

// The first scene's hub, kept for the run: its toasts land in the run report and it reads the
// shipped text table, so the pages show their words.
void BuildWordedHub() {
  kel::GameObject* go = kel::GameObject::Create("PluginManager");
  kel::DontDestroyOnLoad(go);
  auto* hub = go->AddComponent<PluginManager>();
  hub->SetEnabled(false);  // no start-up; its services work as in play
  hub->toastPopUp = kel::GameObject::Create("ToastPopUp");
  kel::DontDestroyOnLoad(hub->toastPopUp.Get());
  go->AddComponent<TextReader>();
  go->AddComponent<LanguageHandler>()->deviceLanguage = "English";
}

class ResultDisplayTest : public kel::test::DisplayTest {
 protected:
  void SetUp() override {
    store = PrepareLevelEngine(*engine);
    engine->AddSystem(std::make_unique<kel::TweenSystem>());
    kel::Application::Configure(
        {.productName = "Kelvora", .persistentDataPath = dir.Path(), .assetsPath = KELVORA_ASSETS_DIR});
  }
  void Open(int width, int height) {
    OpenWindow(width, height);
    LoadScene("SampleScene", BuildWordedHub);
    Frames(1);
    LoadScene("KelvoraGame", BuildStuntLevel);
    RunFor(1.2);  // the loading overlay goes after a second
    page = LevelComplete::obj.Get();
    ASSERT_NE(page, nullptr);
  }
  // The window point (from the top-left) at the centre of `object`'s rect.
  kel::Vector2 PointOf(const kel::GameObject& object) {
    const kel::Rect r = object.GetComponent<kel::RectTransform>()->ScreenRect();
    return {r.Center().x, static_cast<float>(window->Height()) - r.Center().y};
  }
  // The level's crash picture, as the first contact of a run takes it.
  void TakeDamageShot() {
    EnterExitCar* car = kel::GameObject::Find("C1")->GetComponent<EnterExitCar>();
    car->StartCoroutine(car->DamageScreenShot());
    RunFor(1.1);
  }
  void Shoot(const std::string& name) {
    const char* folder = std::getenv("KELVORA_PAGE_SHOTS");
    const std::filesystem::path path = (folder && *folder ? std::filesystem::path(folder) : dir.Path()) / (name + ".png");
    render->CaptureScreenshot(path);
    Frames(2);
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }

  kel::test::TempDir dir;
  std::unique_ptr<kel::PreferenceStore> store;
  LevelComplete* page = nullptr;
};

TEST_F(ResultDisplayTest, ClickingTheDrawnNextButtonStartsTheLevelAfresh) {
  Open(1280, 720);
  const kel::ObjectId first = page->Id();
  const std::shared_ptr<kel::Sprite> slot = page->screenshot->sprite;
  TakeDamageShot();
  // The level's damage screenshot is what the page's picture slot shows.
  EXPECT_NE(page->screenshot->sprite, slot);
  EXPECT_EQ(page->screenshot->sprite->GetTexture()->Name(), "screenshot");
  EXPECT_EQ(page->screenshot->sprite->GetTexture()->Width(), 640) << "the 1280 × 720 capture, halved for its slot";
  page->ShowCompletenFx();
  RunFor(0.6);
  Shoot("result_confetti_1280x720");
  RunFor(0.4);  // the entry animations are over
  kel::GameObject* next = kel::GameObject::Find("Level Canvas/LCPage/Card/nxtbtns/Next");
  ASSERT_TRUE(next && next->ActiveInHierarchy());
  const kel::Vector2 p = PointOf(*next);
  PushClick(static_cast<int>(p.x), static_cast<int>(p.y), true);
  Frames(1);
  PushClick(static_cast<int>(p.x), static_cast<int>(p.y), false);
  Frames(3);
  EXPECT_EQ(kel::EventSystem::Current()->ClickLog().back(), "Level Canvas/LCPage/Card/nxtbtns/Next");
  // A fresh level: a new controller, its page hidden.
  LevelComplete* fresh = LevelComplete::obj.Get();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh->Id(), first);
  EXPECT_FALSE(fresh->LCPage->ActiveSelf());
  EXPECT_EQ(kel::SceneManager::GetActiveScene().name, "KelvoraGame");
}

TEST_F(ResultDisplayTest, EveryPageIsDrawnAtBothSizes) {
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{800, 600}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    if (window) {
      window->SetSize(w, h);
      LoadScene("KelvoraGame", BuildStuntLevel);
      RunFor(0.2);
      Shoot("loading_" + size);
      RunFor(1.0);
      page = LevelComplete::obj.Get();
    } else {
      Open(w, h);
      Shoot("hud_" + size);
    }
    page->ShowLevelFail();
    Frames(3);
    Shoot("fail_" + size);
    page->LevelFailBg->SetActive(false);
    page->OnPauseClick();
    Frames(3);
    Shoot("pause_" + size);
    page->pauseClose();
    TakeDamageShot();
    page->ShowCompletenFx();
    RunFor(1.0);
    Shoot("result_" + size);
    // The keyboard's focus: Next first, then up to the doubled reward's button.
    ASSERT_EQ(kel::EventSystem::Current()->CurrentSelectedGameObject()->Name(), "Next");
    engine->Input().QueueKey(kel::Key::Up, true);
    Frames(1);
    engine->Input().QueueKey(kel::Key::Up, false);
    Frames(2);
    Shoot("result_focus_" + size);
    page->sharetext->text = "Jump the mega ramps with me in Kelvora!";
    page->ShowSharePopup();
    Frames(3);
    Shoot("share_" + size);
    page->sharepopup->SetActive(false);
    page->ShowRatePoup();
    Frames(3);
    Shoot("rate_" + size);
    // A real click on the fourth star lights four and brings up the store's button.
    kel::Transform* star = page->ratepopup->transform().Find("Card/Stars/3");
    ASSERT_TRUE(star && star->gameObject().ActiveInHierarchy());
    const kel::Vector2 p = PointOf(star->gameObject());
    PushClick(static_cast<int>(p.x), static_cast<int>(p.y), true);
    Frames(1);
    PushClick(static_cast<int>(p.x), static_cast<int>(p.y), false);
    Frames(3);
    kel::Transform* rate = page->ratepopup->transform().Find("Card/RateButton");
    ASSERT_TRUE(rate);
    EXPECT_TRUE(rate->gameObject().ActiveInHierarchy());
    Shoot("rate_chosen_" + size);
    page->ratepopup->SetActive(false);
  }
}

}  // namespace
}  // namespace kelvora
