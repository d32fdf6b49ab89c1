// The start-up splash: the logo and a turning loading mark from the first scene's first frame,
// again in "BaseScene", and gone once the menu is there.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game/menu/spinner.h"
#include "tests/game/services/startup_fixture.h"

namespace kelvora {
namespace {

class SplashTest : public StartupTest {
 protected:
  // The logo picture and the loading mark are shown, and the mark turns from frame to frame.
  void ExpectSplashTurning(const std::string& scene) {
    SCOPED_TRACE(scene);
    kel::GameObject* logo = kel::GameObject::Find("SplashCanvas/Logo");
    kel::GameObject* mark = kel::GameObject::Find("SplashCanvas/Spinner");
    ASSERT_TRUE(logo && mark);
    auto* picture = logo->GetComponent<kel::Image>();
    ASSERT_TRUE(picture && picture->sprite);
    EXPECT_TRUE(picture->IsActiveAndEnabled());
    ASSERT_TRUE(mark->GetComponent<kel::Image>()->sprite);
    kel::Quaternion before = mark->transform().LocalRotation();
    engine->RunFrame();
    if (kel::SceneManager::GetActiveScene().name == scene) {
      EXPECT_FALSE(mark->transform().LocalRotation() == before);
    }
  }
};

TEST_F(SplashTest, TheSplashShowsFromTheFirstFrameInBothStartUpScenes) {
  settings["InternetHandler"]["probeURL"] = Unreachable("/probe");
  Start();
  // Built with the first scene, before its first frame.
  ExpectSplashTurning("SampleScene");
  ASSERT_TRUE(RunUntilScene("BaseScene"));
  ExpectSplashTurning("BaseScene");
  ASSERT_TRUE(RunUntilScene("Menu"));
  EXPECT_FALSE(kel::GameObject::Find("SplashCanvas"));
}

}  // namespace
}  // namespace kelvora
