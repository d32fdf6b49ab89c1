// The on-foot character walking, running, turning and jumping on the physics world.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "packages/character/character_controller.h"
#include "tests/support/engine_fixture.h"

namespace kel::character {
namespace {

// Puts a character on a flat floor and steers it by writing FootControls fields or by queueing
// keys. SetUp installs the physics world before it builds the scene, then lets the character land,
// so each test starts from standing. The tests run simulated time and compare positions and
// directions with tolerances.
class CharacterTest : public test::EngineTest {
 protected:
  GameObject* player = nullptr;
  FootControls* controls = nullptr;
  CharacterController* controller = nullptr;
  void SetUp() override {
    PhysicsWorld::Install(*engine);
    LoadScene("Foot", [&] {
      GameObject* ground = GameObject::Create("Ground");
      // The box is 1 thick, so a centre at -0.5 puts its top at y = 0 and the character's y reads
      // as its height above the floor.
      ground->transform().SetPosition({0, -0.5f, 0});
      ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
      player = CreateCharacter("Player", {0, 0.05f, 0});
      GameObject* ui = GameObject::Create("OnFootControls");
      controls = ui->AddComponent<FootControls>();
      controller = player->GetComponent<CharacterController>();
      controller->onFootControls = ui;
    });
    RunFor(0.5);  // lands on its feet
  }
};

TEST_F(CharacterTest, WalksAndRunsAtItsSpeedsStandingUpright) {
  struct Case {
    bool run;
    float speed;
  };
  for (Case c : {Case{false, 2.f}, Case{true, 5.f}}) {
    controls->move = {0, 1};
    controls->run = c.run;
    RunFor(0.5);  // up to speed
    float z = player->transform().Position().z;
    RunFor(2.0);
    // Over 2 seconds walking must cover 4 ± 0.3 and running 10 ± 0.75; the half second of speeding
    // up is not measured.
    EXPECT_NEAR(player->transform().Position().z - z, 2.f * c.speed, 0.15f * c.speed) << c.run;
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_GT(player->transform().Up().y, 0.999f);
  }
  // `run` is still true from the last case, so this also shows that running without a direction
  // goes nowhere.
  controls->move = {};
  RunFor(0.5);
  float z = player->transform().Position().z;
  RunFor(1.0);
  EXPECT_NEAR(player->transform().Position().z, z, 0.01f);
}

TEST_F(CharacterTest, TurnsRightWithTheKeyboardAtItsTurnSpeed) {
  engine->Input().QueueKey(Key::D, true);
  RunFor(0.5);  // 120 degrees a second: about 60 degrees
  engine->Input().QueueKey(Key::D, false);
  Frames(2);
  Vector3 f = player->transform().Forward();
  // The sine of 60 degrees is about 0.87; 0.7 already passes at about 44 degrees, which leaves
  // room for a slow start.
  EXPECT_GT(f.x, 0.7f);  // turned towards +X, the right
  EXPECT_NEAR(f.y, 0.f, 1e-3f);
}

TEST_F(CharacterTest, JumpsOffTheGroundAndComesBackDownUnderGravity) {
  controls->jump = true;
  float top = 0.f;
  // 90 frames are 1.5 seconds. The flight lasts about 2v / g = 10 / 9.81 = 1.02 seconds, so the
  // character has time to settle before the last checks.
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    top = std::max(top, player->transform().Position().y);
  }
  // v² / 2g = 25 / 19.62 = 1.27 m
  EXPECT_NEAR(top, 1.27f, 0.15f);
  EXPECT_NEAR(player->transform().Position().y, 0.f, 0.05f);
  EXPECT_TRUE(controller->IsGrounded());
}

}  // namespace
}  // namespace kel::character
