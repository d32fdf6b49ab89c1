// The four themes as drawn: the same view of the stunt level looks different in each. With
// KELVORA_SHOTS=DIR the views (and the recording scene's shot) are saved there as PNGs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/tween/tween.h"
#include "game/core/pref_keys.h"
#include "game/scenes/level_dressing.h"
#include "packages/character/character_controller.h"
#include "tests/engine/render/display_fixture.h"
#include "tests/game/gameplay/level_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvora {
namespace {

class DressingDisplayTest : public kel::test::DisplayTest {
 protected:
  void SetUp() override {
    store = PrepareLevelEngine(*engine);
    engine->AddSystem(std::make_unique<kel::TweenSystem>());
    kel::Application::Configure({.productName = "Kelvora", .persistentDataPath = dir.Path()});
    OpenWindow(1280, 720);
  }

  void Save(const std::string& name) {
    const char* shots = std::getenv("KELVORA_SHOTS");
    if (!shots || !*shots) return;
    render->CaptureScreenshot(std::string(shots) + "/" + name + ".png");
    Frames(1);
  }

  // Looks from `from` at `at` with the on-foot camera, its follow switched off.
  void View(kel::Vector3 from, kel::Vector3 at) {
    kel::GameObject* cam = kel::GameObject::Find("Player Camera");
    ASSERT_NE(cam, nullptr);
    if (auto* follow = cam->GetComponent<kel::character::ThirdPersonCamera>()) follow->SetEnabled(false);
    cam->transform().SetPosition(from);
    cam->transform().LookAt(at);
    Frames(2);
  }

  // The mean colour of the top two thirds of the last frame (the sky and the scenery).
  kel::Color Mean() const {
    const kel::Bitmap* f = render->LastFrame();
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = 0; y < f->Height() * 2 / 3; y += 5)
      for (int x = 0; x < f->Width(); x += 5) {
        const kel::Color c = f->GetPixel(x, y);
        r += c.r;
        g += c.g;
        b += c.b;
        ++n;
      }
    return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1};
  }

  kel::test::TempDir dir;
  std::unique_ptr<kel::PreferenceStore> store;
};

TEST_F(DressingDisplayTest, EachThemeGivesTheLevelItsOwnLook) {
  std::array<kel::Color, 4> means{};
  for (int theme = 0; theme < 4; ++theme) {
    store->SetInt(kKeyLevelNo, theme);
    LoadScene("KelvoraGame", BuildStuntLevelWithHub);
    RunFor(1.1);  // past the loading overlay
    View({-20, 10, 12}, {0, 3, 80});
    means[static_cast<std::size_t>(theme)] = Mean();
    Save("theme" + std::to_string(theme) + "_runway");
    View({24, 7, 96}, {0, 2, 128});
    Save("theme" + std::to_string(theme) + "_ramps");
    View({-52, 24, 130}, {0, 0, 250});
    Save("theme" + std::to_string(theme) + "_course");
  }
  for (std::size_t a = 0; a < 4; ++a)
    for (std::size_t b = a + 1; b < 4; ++b) {
      const float d = std::fabs(means[a].r - means[b].r) + std::fabs(means[a].g - means[b].g) + std::fabs(means[a].b - means[b].b);
      EXPECT_GT(d, 0.06f) << "themes " << a << " and " << b << " look alike";
    }
}

TEST_F(DressingDisplayTest, TheRecordingSceneDrawsItsShot) {
  LoadScene(kRecordingScene, BuildRecordingScene);
  double at = 0;
  for (double t : {1.0, 6.0, 14.0, 24.0}) {
    RunFor(t - at);
    at = t;
    Save("forvideo_" + std::to_string(static_cast<int>(t)));
  }
  EXPECT_GT(Mean().r + Mean().g + Mean().b, 0.3f);
}

}  // namespace
}  // namespace kelvora
