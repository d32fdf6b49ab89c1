// Moving on from the base scene: at its start, and when the play-games cloud step finishes.
#include "game/services/next_scene_loader.h"

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/ads/menu_ad_handler_vantrel.h"
#include "game/playgames/google_play_games_handler.h"
#include "game/services/plugin_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvora {
namespace {

// Checks the two ways out of the base scene: its controller moves on when it starts, or the cloud
// step does when it finishes. Both go to the scene named in the hub's NextScene, which the
// constructor has to register before it can be loaded.
class NextSceneTest : public kel::test::EngineTest {
 protected:
  NextSceneTest() {
    kel::Application::Configure({.productName = "Kelvora", .persistentDataPath = data.Path()});
    kel::SceneManager::AddToBuild("Garage", [] {});
  }

  // The hub naming "Garage" and the base scene's controller; `held` keeps it from starting.
  void OpenBaseScene(bool held) {
    LoadScene("BaseScene", [held] {
      auto* go = kel::GameObject::Create("PluginManager");
      auto* hub = go->AddComponent<PluginManager>();
      // Disabled, so the hub's own start-up stays out of the test while NextScene can still be
      // read.
      hub->SetEnabled(false);
      hub->NextScene = "Garage";
      go->AddComponent<GooglePlayGamesHandler>();
      kel::GameObject::Create("BaseScene")->AddComponent<MenuAdHandler_Vantrel>()->SetEnabled(!held);
    });
  }

  kel::test::TempDir data;
};

TEST_F(NextSceneTest, TheBaseSceneMovesOnToTheHubsNextScene) {
  OpenBaseScene(false);
  Frames(1);
  EXPECT_EQ(kel::SceneManager::GetActiveScene().name, "Garage");
}

TEST_F(NextSceneTest, AFinishedCloudStepMovesTheBaseSceneOn) {
  OpenBaseScene(true);
  Frames(1);
  ASSERT_EQ(kel::SceneManager::GetActiveScene().name, "BaseScene");
  // The timeout shows that a failed opening also finishes the step. The controller is held, so the
  // move to "Garage" can come only from this call.
  GooglePlayGamesHandler::Instance->OnSavedGameOpened(kel::sdk::SavedGameRequestStatus::TimeoutError, {});
  EXPECT_TRUE(GooglePlayGamesHandler::Instance->isInitialized);
  Frames(1);
  EXPECT_EQ(kel::SceneManager::GetActiveScene().name, "Garage");
}

}  // namespace
}  // namespace kelvora
