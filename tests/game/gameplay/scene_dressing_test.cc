// The level's dressing: the theme selector, random paint in stunt levels only, spinning and
// swinging props, random pieces, the music player's clips and the camera checkpoints.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/render.h"
#include "engine/tween/tween.h"
#include "game/core/pref_keys.h"
#include "game/gameplay/camera_anchors.h"
#include "game/gameplay/r_player.h"
#include "game/gameplay/scene_dressing.h"
#include "game/gameplay/stunt_triggers.h"
#include "game/scenes/mesh_batch.h"
#include "packages/vehicle/driving_camera.h"
#include "packages/vehicle/vehicle_controller.h"
#include "tests/game/gameplay/level_fixture.h"

namespace kelvora {
namespace {

using kel::Color;
using kel::GameObject;

// Each test builds a small scene in a LoadScene callback, steps the engine with Frames or RunFor,
// then reads component fields, render settings or stored preferences. The callback has run by the
// time LoadScene returns, so pointers it passes out through captured references can be used at
// once, but they go stale at the next load. A reload runs the same callback again.
class DressingTest : public kel::test::EngineTest {
 protected:
  void SetUp() override {
    // The fixture holds the store so that a test can write a key before the scene loads and read
    // back what the components wrote.
    store = PrepareLevelEngine(*engine);
    // Added before any scene is loaded, so that a component which starts a tween in its first
    // frame finds the system in place.
    engine->AddSystem(std::make_unique<kel::TweenSystem>());
  }
  std::unique_ptr<kel::PreferenceStore> store;
};

// A theme selector with four inactive themes and task sets, and a sky and a colour per theme.
struct ThemeScene {
  AmbiColor* themes = nullptr;
  // Index n is theme n in all the lists. These are plain pointers into the scene and dangle after
  // the next load, while the shared meshes and materials below outlive it.
  std::vector<GameObject*> objects, tasks;
  std::vector<std::shared_ptr<const kel::Mesh>> dressing;  // each theme's merged props
  std::vector<std::shared_ptr<kel::Material>> skies;
};

// Its red of 0.1 matches none of the theme colours (0, 0.2, 0.4, 0.6), so reading red alone tells
// an untouched light from a themed one.
const Color kBeforeAmbient{0.1f, 0.2f, 0.3f, 1};

ThemeScene BuildThemeScene() {
  ThemeScene s;
  // Render settings are static and outlive a scene, so they are put back on every build; otherwise
  // the theme chosen in one pass of a loop could be mistaken for the result of the next.
  kel::RenderSettings::SetAmbientLight(kBeforeAmbient);
  kel::RenderSettings::SetSkybox(nullptr);
  s.themes = GameObject::Create("AmbiColor")->AddComponent<AmbiColor>();
  for (int n = 0; n < AmbiColor::kThemeCount; ++n) {
    GameObject* theme = GameObject::Create("Theme " + std::to_string(n));
    GameObject* tasks = GameObject::Create("Tasks " + std::to_string(n));
    MeshBatch props;
    props.Add(kel::PrimitiveType::Box, {static_cast<float>(n), 0, 0}, {1, 1, 1});
    // The merged mesh is kept by shared pointer so that a test can look at its vertex arrays after
    // the theme object is hidden.
    s.dressing.push_back(props.Emit("Props", std::make_shared<kel::Material>(), &theme->transform())
                             ->GetComponent<kel::MeshRenderer>()
                             ->mesh);
    // Hidden only after the props are attached. As everything starts inactive, whatever is active
    // later was switched on by the selector.
    theme->SetActive(false);
    tasks->SetActive(false);
    s.objects.push_back(theme);
    s.tasks.push_back(tasks);
    s.skies.push_back(std::make_shared<kel::Material>(Color::White(), kel::Shader::Skybox));
    s.themes->Thems.push_back(theme);
    s.themes->ThemTasks.push_back(tasks);
    s.themes->GiveSkyboxes.push_back(s.skies.back());
    // Red rises by 0.2 a theme, so theme 3 gives 0.6 and each theme can be told by that channel.
    s.themes->Givecolours.push_back({0.2f * static_cast<float>(n), 0.5f, 0.5f, 1});
  }
  return s;
}

TEST_F(DressingTest, TheStoredThemeAloneIsShownAndANumberPastTheFourShowsNone) {
  // The four valid numbers, then one just past the end and one below zero.
  for (int levelNo : {0, 1, 2, 3, 4, -1}) {
    SCOPED_TRACE(levelNo);
    // Stored before the load, because the selector picks its theme as the scene starts.
    store->SetInt(kKeyLevelNo, levelNo);
    ThemeScene s;
    LoadScene("KelvoraGame", [&s] { s = BuildThemeScene(); });
    Frames(1);
    // Also guards the indexing below: with 4 or -1 the sky list must not be read.
    const bool known = levelNo >= 0 && levelNo < 4;
    for (int n = 0; n < 4; ++n) {
      // For 4 and -1 no n is equal, so the same line then demands that all four stay hidden.
      EXPECT_EQ(s.objects[static_cast<std::size_t>(n)]->ActiveSelf(), n == levelNo) << n;
      EXPECT_EQ(s.tasks[static_cast<std::size_t>(n)]->ActiveSelf(), n == levelNo) << n;
      // The hidden looks' merged dressing keeps no arrays until drawn; the shown one's stay
      // until the renderer holds them (none here).
      const auto& mesh = s.dressing[static_cast<std::size_t>(n)];
      EXPECT_EQ(mesh->vertices.empty(), n != levelNo) << n;
      // Emptied arrays must not make the mesh count as having no shape, or a hidden theme could
      // not be drawn when shown later.
      EXPECT_TRUE(mesh->HasGeometry()) << n;
    }
    EXPECT_EQ(kel::RenderSettings::Skybox(), known ? s.skies[static_cast<std::size_t>(levelNo)] : nullptr);
    const Color expected = known ? Color{0.2f * static_cast<float>(levelNo), 0.5f, 0.5f, 1} : kBeforeAmbient;
    EXPECT_FLOAT_EQ(kel::RenderSettings::AmbientLight().r, expected.r);
  }
}

TEST_F(DressingTest, TheThemeSelectorCreatesItsKeysAndZRaisesTheThemeForTheNextLoad) {
  LoadScene("KelvoraGame", [] { BuildThemeScene(); });
  Frames(1);
  EXPECT_TRUE(store->HasKey(kKeyLevelNo));
  EXPECT_TRUE(store->HasKey(kKeyTutorial));
  // The number starts at 0 and has no stop at the last theme: the fourth press stores 4 and the
  // fifth 5, although the themes end at 3.
  for (int expected : {1, 2, 3, 4, 5}) {
    engine->Input().QueueKey(kel::Key::Z, true);
    Frames(1);
    // The release gets a frame of its own, so that the next pass is a new press and not a held
    // key.
    engine->Input().QueueKey(kel::Key::Z, false);
    Frames(1);
    EXPECT_EQ(store->GetInt(kKeyLevelNo), expected);
  }
  EXPECT_TRUE(log.Contains(kel::LogLevel::Error, "AmbiColor: LevelNo 5"));
}

TEST_F(DressingTest, RetryReloadsTheSceneAsAFreshRun) {
  GameObject* marker = nullptr;
  LoadScene("KelvoraGame", [&marker] {
    BuildThemeScene();
    marker = GameObject::Create("Marker");
  });
  Frames(1);
  // The callback writes `marker` again when the scene is rebuilt, so the old object is remembered
  // here. A Ref turns false once its object is destroyed, which a plain pointer cannot show.
  kel::Ref<GameObject> before = marker;
  // A static flag survives a scene load by itself, so Retry has to lead to its being cleared for
  // the run to be fresh.
  EnterStartStunts::startedstunts = true;
  GameObject::Find("AmbiColor")->GetComponent<AmbiColor>()->Retry();
  Frames(1);
  EXPECT_FALSE(EnterStartStunts::startedstunts);
  EXPECT_FALSE(before) << "the scene was not reloaded";
  EXPECT_EQ(kel::SceneManager::GetActiveScene().name, "KelvoraGame");
}

// A ramp set of `count` objects, each drawn by one renderer.
std::vector<kel::Ref<GameObject>> Ramps(int count, const std::shared_ptr<kel::Material>& paint) {
  std::vector<kel::Ref<GameObject>> out;
  for (int i = 0; i < count; ++i) {
    GameObject* ramp = GameObject::Create("Ramp");
    // The whole set begins with the same material pointer, so a changed pointer shows that a ramp
    // was repainted.
    ramp->AddComponent<kel::MeshRenderer>(kel::Mesh::Box(), paint);
    out.push_back(ramp);
  }
  return out;
}

// Gives the material itself, so callers compare identity and not colour. The ramp must be alive
// and have a renderer.
std::shared_ptr<kel::Material> PaintOf(const kel::Ref<GameObject>& ramp) { return ramp.Get()->GetComponent<kel::MeshRenderer>()->material; }

TEST_F(DressingTest, RampPaintDressingAndPoliceComeInStuntLevelsButNeverInTaskMode) {
  // Both passes build the same objects, so only the scene's name can account for a different
  // outcome.
  for (const char* scene : {"KelvoraGame", "KelvoraGame_TaskMode"}) {
    SCOPED_TRACE(scene);
    const bool stunt = std::string(scene) == "KelvoraGame";
    auto original = std::make_shared<kel::Material>();
    MaterialChange* change = nullptr;
    LoadScene(scene, [&] {
      change = GameObject::Create("MaterialChange")->AddComponent<MaterialChange>();
      // Separate objects, though alike in looks, so a ramp's paint can be looked up in the list by
      // pointer.
      for (auto& m : change->matAll) m = std::make_shared<kel::Material>();
      change->rampAll = Ramps(3, original);
      change->ramp2All = Ramps(2, original);
      for (int i = 0; i < 3; ++i) {
        GameObject* set = GameObject::Create("Set");
        set->SetActive(false);
        change->Thems.push_back(set);
      }
      for (auto* slot : {&change->PoliceCar1, &change->PoliceCar2}) {
        GameObject* police = GameObject::Create("Police");
        police->SetActive(false);
        *slot = police;
      }
    });
    Frames(1);
    EXPECT_EQ(MaterialChange::instance.Get(), change);
    const auto& paints = change->matAll;
    // Each set is compared with its own first ramp, since the two sets may draw different paints.
    for (const auto* set : {&change->rampAll, &change->ramp2All}) {
      const auto paint = PaintOf(set->front());
      for (const auto& ramp : *set) EXPECT_EQ(PaintOf(ramp), paint) << "one paint per set";
      EXPECT_EQ(paint != original, stunt);
      if (stunt) {
        // The choice is random, so the test asks only that the paint comes from the list.
        EXPECT_NE(std::find(paints.begin(), paints.end(), paint), paints.end());
      }
    }
    if (stunt) {
      EXPECT_LT(change->matCount, 3);
    }
    // Which set is shown is random too, so the active ones are counted instead of naming one.
    const auto shown = std::count_if(change->Thems.begin(), change->Thems.end(), [](const auto& t) { return t.Get()->ActiveSelf(); });
    EXPECT_EQ(shown, stunt ? 1 : 0);
    // Called directly, with no vehicle or player in the scene; in task mode the call must leave
    // both police cars hidden.
    change->AIStart();  // the player gets into a vehicle
    EXPECT_EQ(change->PoliceCar1.Get()->ActiveSelf(), stunt);
    EXPECT_EQ(change->PoliceCar2.Get()->ActiveSelf(), stunt);
  }
}

TEST_F(DressingTest, MoreRampsThanPaintsStillPaintTheWholeSet) {
  auto only = std::make_shared<kel::Material>();
  MaterialChange* change = nullptr;
  LoadScene("KelvoraGame", [&] {
    change = GameObject::Create("MaterialChange")->AddComponent<MaterialChange>();
    // One paint for six ramps: picking a paint by the ramp's own index would run past the list.
    // The ramps start with no material, so one that was missed shows as null.
    change->matAll = {only};
    change->rampAll = Ramps(6, nullptr);
  });
  // Several frames, so that the paint must also survive the later updates.
  for (int i = 0; i < 5; ++i) Frames(1);
  for (const auto& ramp : change->rampAll) EXPECT_EQ(PaintOf(ramp), only);
}

TEST_F(DressingTest, APendulumSwingsEvenlyEitherSideOfItsStartAngle) {
  GameObject* bob = nullptr;
  LoadScene("Swing", [&bob] {
    bob = GameObject::Create("Pendulum");
    // Starting at 30 degrees keeps the whole swing, 29 to 31, far from the wrap between 0 and 360.
    bob->transform().SetLocalEulerAngles({0, 0, 30});
    auto* swing = bob->AddComponent<RotateObject>();
    swing->r_type = RotateObject::Typee::Pendulum;
    swing->axis = RotateObject::RotationAxis::Z;
    swing->pendulum_dist = 1.f;
    swing->pendumum_time = 1.f;
  });
  // Set outside the range of angles, so the first reading replaces both.
  float low = 360.f, high = -360.f;
  for (int frame = 0; frame < 240; ++frame) {  // four seconds: two swings each way
    Frames(1);
    const float z = bob->transform().LocalEulerAngles().z;
    low = std::min(low, z);
    high = std::max(high, z);
  }
  // A swing from the start angle to one side only would leave this at 30.
  EXPECT_NEAR(low, 29.f, 0.02f);
  EXPECT_NEAR(high, 31.f, 0.02f);
}

TEST_F(DressingTest, ARotationTurnsAFixedStepEachFrameAndNoneAtSpeedZero) {
  for (float speed : {0.f, 2.f}) {
    SCOPED_TRACE(speed);
    GameObject* prop = nullptr;
    LoadScene("Spin", [&prop, speed] {
      prop = GameObject::Create("Spinner");
      auto* spin = prop->AddComponent<RotateObject>();
      spin->axis = RotateObject::RotationAxis::Y;
      spin->speed = speed;
    });
    Frames(10);
    // The speed is degrees a frame, not a second: ten frames at 2 give 20 degrees, where a rate
    // per second would give about a third of a degree.
    EXPECT_NEAR(prop->transform().LocalEulerAngles().y, 10.f * speed, 1e-3f);
  }
}

TEST_F(DressingTest, TheRandomizerLeavesExactlyOneChildShown) {
  for (int children : {1, 3}) {
    SCOPED_TRACE(children);
    GameObject* root = nullptr;
    LoadScene("Pieces", [&root, children] {
      root = GameObject::Create("Pieces");
      // Kept inactive until the pieces and the component are attached, so the randomizer starts
      // with its full list of children.
      root->SetActive(false);
      for (int i = 0; i < children; ++i) {
        GameObject* child = GameObject::Create("Piece");
        child->transform().SetParent(&root->transform(), false);
        // One piece is already shown at the start, so picking another must also hide this one.
        child->SetActive(i == 0);
      }
      root->AddComponent<Randomizer>();
      root->SetActive(true);
    });
    Frames(1);
    int shown = 0;
    for (kel::Transform* child : root->transform().Children()) shown += child->gameObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    // With a single child the draw has one outcome, and hiding the old piece must not hide the
    // chosen one.
    if (children == 1) {
      EXPECT_TRUE(root->transform().GetChild(0).gameObject().ActiveSelf());
    }
  }
}

TEST_F(DressingTest, EachClipStopsOnlyItsOwnSource) {
  RPlayer* player = nullptr;
  LoadScene("Music", [&player] {
    player = GameObject::Create("BGMusic")->AddComponent<RPlayer>();
    const std::vector<float> tone(4800, 0.1f);
    player->music = kel::AudioClip::FromMono("Music", tone);
    for (auto* clip : {&player->ParallelClip1, &player->ParallelClip2, &player->ParallelClip3, &player->ParallelClip4})
      *clip = kel::AudioClip::FromMono("Clip", tone);
    // Looping keeps these short clips from running out, so a silent source means it was stopped.
    player->clip1loop = player->clip2loop = player->clip3loop = player->clip4loop = true;
  });
  Frames(1);
  // The test adds no audio source; the component has to have made it by its first frame.
  ASSERT_TRUE(player->musicsource);
  EXPECT_TRUE(player->musicsource.Get()->isPlaying()) << "the music plays by default";
  player->PlayClip1();
  player->PlayClip2();
  player->PlayClip3();
  player->PlayClip4();
  // Stopped after all four have started: if the clips shared a source, this would silence the
  // others as well.
  player->StopClip4();
  const kel::Ref<kel::AudioSource>* sources[] = {&player->clip1source, &player->clip2source, &player->clip3source, &player->clip4source};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sources[i]->Get()->isPlaying(), i != 3) << i;
}

TEST_F(DressingTest, ACheckpointBothNamedAndTaggedMakesBothSteps) {
  kel::vehicle::DrivingCamera* camera = nullptr;
  GameObject* car = nullptr;
  GameObject* checkpoint = nullptr;
  stopChildRotation* anchor = nullptr;
  LoadScene("KelvoraGame", [&] {
    camera = GameObject::Create("Car Camera")->AddComponent<kel::vehicle::DrivingCamera>();
    car = GameObject::Create("C1");
    car->transform().SetPosition({5, 1, 40});
    GameObject* body = GameObject::Create("Body");
    body->transform().SetParent(&car->transform(), false);
    // Only the child is turned, not the car, so the 35 degrees stored below can come only from the
    // body.
    body->transform().SetLocalEulerAngles({0, 35, 0});
    car->AddComponent<CheckTrigger>();
    // The name and the tag ask for different steps, and one entry has to carry out both rather
    // than stop at the first match.
    checkpoint = GameObject::Create("CamChange2");
    checkpoint->SetTag("CamChange3");
    checkpoint->AddComponent<kel::BoxCollider>()->isTrigger = true;
    anchor = GameObject::Create("CamAnchor")->AddComponent<stopChildRotation>();
  });
  camera->SetTarget(car);
  Frames(1);
  // The handler is called directly, so the result does not depend on physics contacts.
  car->GetComponent<CheckTrigger>()->OnTriggerEnter(*checkpoint->GetComponent<kel::BoxCollider>());
  EXPECT_EQ(camera->cameraMode, kel::vehicle::CameraMode::WHEEL);
  EXPECT_EQ(anchor->storedPosition, (kel::Vector3{5, 1, 40}));
  EXPECT_NEAR(anchor->storedRotation.EulerAngles().y, 35.f, 1e-3f);
  // 2.4 seconds is still too early and 2.6 is late enough, which places the return to TPS at about
  // two and a half seconds.
  RunFor(2.4);
  EXPECT_EQ(camera->cameraMode, kel::vehicle::CameraMode::WHEEL);
  RunFor(0.2);
  EXPECT_EQ(camera->cameraMode, kel::vehicle::CameraMode::TPS);
}

TEST_F(DressingTest, TheStuntStartCameraSwitchResetsOnceAfterFiveSeconds) {
  kel::vehicle::DrivingCamera* camera = nullptr;
  EnterStartStunts* start = nullptr;
  LoadScene("KelvoraGame", [&] {
    camera = GameObject::Create("Car Camera")->AddComponent<kel::vehicle::DrivingCamera>();
    start = GameObject::Create("Stunt Start")->AddComponent<EnterStartStunts>();
  });
  Frames(1);
  start->SwitchCam();
  EXPECT_EQ(camera->cameraMode, kel::vehicle::CameraMode::WHEEL);
  RunFor(5.1);
  EXPECT_EQ(camera->cameraMode, kel::vehicle::CameraMode::TPS);
  EXPECT_TRUE(start->reset);
  // The second call still switches to WHEEL, but `reset` is already true by then and TPS does not
  // come back.
  start->SwitchCam();
  RunFor(5.1);
  EXPECT_EQ(camera->cameraMode, kel::vehicle::CameraMode::WHEEL) << "only the first reset acts";
}

TEST_F(DressingTest, AScrollingTextureMovesAlongItsSecondAxisOnly) {
  auto material = std::make_shared<kel::Material>();
  // The first axis starts away from zero, so a scroll that overwrote it instead of leaving it
  // alone would show.
  material->mainTextureOffset = {0.25f, 0.f};
  LoadScene("Scroll", [&material] {
    GameObject* board = GameObject::Create("Board");
    board->AddComponent<kel::MeshRenderer>(kel::Mesh::Box(), material);
    board->AddComponent<UVMapping>()->speedOfMapping = 0.6f;
  });
  RunFor(1.0);
  EXPECT_FLOAT_EQ(material->mainTextureOffset.x, 0.25f);
  // The test reads its own material, so the offset is changed in place. One second at 0.6 gives
  // 0.6, and the tolerance allows for one frame more or less, 0.6 / 60 = 0.01.
  EXPECT_NEAR(material->mainTextureOffset.y, 0.6f, 0.011f);
}

}  // namespace
}  // namespace kelvora

namespace kelvora {
namespace {

class DressedLevelTest : public LevelTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, because the engine it prepares is used on the next line.
    LevelTest::SetUp();
    engine->AddSystem(std::make_unique<kel::TweenSystem>());
  }
};

// How far a point is from the middle of the road a level's police patrol: the stunt level's
// service roads at x = ±60, the north and south sides of the city's ring road at z = ±66.
struct PatrolCase {
  const char* scene;
  void (*build)();
  // Plain function pointers, so the lambdas in the case table cannot capture anything.
  float (*offRoad)(kel::Vector3);
};

void BuildAvatarLevelWithHub() {
  // The hub exists before the level is built and is disabled before its first frame.
  kel::GameObject::Create("PluginManager")->AddComponent<PluginManager>()->SetEnabled(false);
  BuildAvatarLevel();
}

TEST_F(DressedLevelTest, ThePoliceWaitUntilThePlayerDrivesOffThenPatrolTheirLoop) {
  // The measure folds both sides of the loop into one: at x = -58 it gives |58 - 60| = 2 metres.
  // Height is ignored.
  const PatrolCase cases[] = {
      {"KelvoraGame", BuildStuntLevelWithHub, [](kel::Vector3 p) { return std::fabs(std::fabs(p.x) - 60.f); }},
      {"Avatar1", BuildAvatarLevelWithHub, [](kel::Vector3 p) { return std::fabs(std::fabs(p.z) - 66.f); }},
  };
  for (const PatrolCase& c : cases) {
    SCOPED_TRACE(c.scene);
    LoadScene(c.scene, c.build);
    Frames(1);
    // Every load makes new objects, so the player found for the previous case is stale.
    player = kel::GameObject::Find("Player")->GetComponent<EnterExitPlayer>();
    ASSERT_TRUE(MaterialChange::instance);
    kel::GameObject* police[] = {MaterialChange::instance->PoliceCar1.Get(), MaterialChange::instance->PoliceCar2.Get()};
    for (kel::GameObject* car : police) {
      ASSERT_NE(car, nullptr);
      EXPECT_FALSE(car->ActiveSelf());
    }
    FaceVehicle("C1");
    // The same button a player would press, so the police are released by the real way into a
    // vehicle.
    Tap(player->StartDriveBtn);
    Frames(1);
    for (kel::GameObject* car : police) {
      SCOPED_TRACE(car->Name());
      ASSERT_TRUE(car->ActiveSelf());
      const PatrolRoute& route = *car->GetComponent<PatrolRoute>();
      // Round the loop and back: every point is passed close by, and the car never strays
      // from the road it patrols (6 m from its middle is the kerb).
      std::vector<float> closest(route.points.size(), 1e9f);
      float farthest = 0.f;
      // Ninety seconds at 60 frames a second, for each car in turn. The second car has been
      // driving all through the first one's check, so it starts from an arbitrary place and needs
      // time for a full loop.
      for (int frame = 0; frame < 60 * 90; ++frame) {
        Frames(1);
        const kel::Vector3 at = car->transform().Position();
        // The nearest approach to each point is kept over the whole run; 4.5 metres leaves room to
        // cut a corner.
        for (std::size_t i = 0; i < closest.size(); ++i) closest[i] = std::min(closest[i], kel::Vector3::Distance(at, route.points[i]));
        farthest = std::max(farthest, c.offRoad(at));
      }
      for (std::size_t i = 0; i < closest.size(); ++i) EXPECT_LT(closest[i], 4.5f) << "point " << i;
      EXPECT_LT(farthest, 6.f);
    }
  }
}

}  // namespace
}  // namespace kelvora

namespace kelvora {
namespace {

TEST_F(DressingTest, APatrolWaitsWhileAVehicleStandsInItsWay) {
  GameObject* police = nullptr;
  GameObject* blocker = nullptr;
  LoadScene("Road", [&] {
    police = GameObject::Create("Police");
    auto* route = police->AddComponent<PatrolRoute>();
    route->points = {{0, 0, 0}, {0, 0, 200}};
    // The car already stands on point 0, so it is sent to point 1, too far off to be reached
    // during the test.
    route->next = 1;
    blocker = GameObject::Create("Car");
    // Eight metres ahead and one to the side, so the patrol must notice a vehicle that is not
    // exactly on its line.
    blocker->transform().SetPosition({1, 0, 8});
    blocker->AddComponent<kel::vehicle::VehicleController>();
  });
  RunFor(1.0);
  // The car must not creep forward at all, even though there is still a gap of several metres.
  EXPECT_NEAR(police->transform().Position().z, 0.f, 1e-4f) << "drove into the car ahead";
  // An inactive vehicle no longer blocks the road, and the patrol has to set off again by itself.
  blocker->SetActive(false);
  RunFor(1.0);
  EXPECT_GT(police->transform().Position().z, 5.f);
}

}  // namespace
}  // namespace kelvora
