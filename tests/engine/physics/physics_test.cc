// The physics world in running scenes: ray casts, triggers, collisions, rest and interpolation.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "tests/support/engine_fixture.h"

namespace kel {
namespace {

class PhysicsTest : public test::EngineTest {
 protected:
  PhysicsTest() { PhysicsWorld::Install(*engine); }

  static GameObject* Box(std::string name, Vector3 position, Vector3 size, float mass = 0.f) {
    GameObject* go = GameObject::Create(std::move(name));
    go->transform().SetPosition(position);
    go->AddComponent<BoxCollider>()->size = size;
    if (mass > 0.f) go->AddComponent<Rigidbody>()->mass = mass;
    return go;
  }
  static GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {200, 1, 200}); }
};

// Records what a behaviour is told.
class ContactLog : public Behaviour {
 public:
  std::vector<std::string>* lines = nullptr;
  void OnTriggerEnter(Collider& other) override { lines->push_back(Name() + " enter " + other.Name()); }
  void OnTriggerExit(Collider& other) override { lines->push_back(Name() + " exit " + other.Name()); }
  void OnCollisionEnter(const Collision& c) override {
    lines->push_back(Name() + " hit " + c.collider->Name());
    lastSpeed = c.RelativeSpeed();
    contacts = c.contacts.size();
  }
  float lastSpeed = 0.f;
  std::size_t contacts = 0;
};

TEST_F(PhysicsTest, RayHitsAVehicleWithinTheLimitAndMissesOneBeyondIt) {
  struct Case {
    float gap;
    bool hit;
  };
  for (Case c : {Case{1.9f, true}, Case{2.1f, false}}) {
    LoadScene("Ray" + std::to_string(c.gap), [&] {
      GameObject* player = GameObject::Create("Player");
      player->AddComponent<CapsuleCollider>();  // the ray starts inside it
      player->transform().SetPosition({0, 1, 0});
      // The vehicle's near face stands `gap` metres ahead of the ray origin.
      Box("C1", {0, 1.2f, c.gap + 1.f}, {2, 1, 2}, 1200.f);
    });
    RaycastHit hit;
    bool got = Physics::Raycast({0, 1.2f, 0}, Vector3::Forward(), hit, 2.f);
    EXPECT_EQ(got, c.hit) << c.gap;
    if (got) {
      EXPECT_EQ(hit.gameObject()->Name(), "C1");
      EXPECT_NEAR(hit.distance, c.gap, 1e-3f);
      EXPECT_NEAR(hit.point.z, c.gap, 1e-3f);
      EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
      EXPECT_TRUE(hit.rigidbody);
    }
  }
}

TEST_F(PhysicsTest, RayHitOnAChildColliderReportsTheChildUnderTheVehicleRoot) {
  GameObject* root = nullptr;
  LoadScene("Child", [&] {
    root = GameObject::Create("C7");
    root->transform().SetPosition({0, 1, 5});
    root->AddComponent<Rigidbody>()->mass = 1000.f;
    GameObject* body = GameObject::Create("Body");
    body->transform().SetParent(&root->transform(), false);
    body->transform().SetLocalPosition({0, 0, -1.5f});
    body->AddComponent<BoxCollider>()->size = {2, 1, 1};
  });
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::Forward(), hit, 10.f));
  EXPECT_EQ(hit.gameObject()->Name(), "Body");
  EXPECT_EQ(&hit.transform()->Root(), &root->transform());
  EXPECT_EQ(hit.rigidbody.Get(), root->GetComponent<Rigidbody>());
  EXPECT_NEAR(hit.distance, 3.f, 1e-3f);
}

TEST_F(PhysicsTest, RaysHonourLayersAndTriggersAndSeePastTheColliderTheyStartIn) {
  LoadScene("Layers", [&] {
    Box("Inside", {0, 0, 0}, {1, 1, 1});
    GameObject* ignored = Box("Ignored", {0, 0, 3}, {1, 1, 1});
    ignored->SetLayer(Physics::kIgnoreRaycastLayer);
    GameObject* trigger = Box("Trigger", {0, 0, 5}, {1, 1, 1});
    trigger->GetComponent<BoxCollider>()->isTrigger = true;
    Box("Wall", {0, 0, 7}, {1, 1, 1});
  });
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit, 20.f));
  EXPECT_EQ(hit.gameObject()->Name(), "Trigger");
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit, 20.f, Physics::kDefaultRaycastLayers,
                               QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject()->Name(), "Wall");
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit, 20.f, Physics::kAllLayers));
  EXPECT_EQ(hit.gameObject()->Name(), "Ignored");
}

TEST_F(PhysicsTest, TriggerFiresOncePerEntryAndBothSidesAreTold) {
  std::vector<std::string> lines;
  GameObject* car = nullptr;
  LoadScene("Trigger", [&] {
    GameObject* gate = Box("Gate", {0, 1, 0}, {4, 2, 1});
    gate->GetComponent<BoxCollider>()->isTrigger = true;
    gate->AddComponent<ContactLog>()->lines = &lines;
    car = Box("Car", {0, 1, -5}, {1, 1, 1}, 1.f);
    car->SetTag("Player");
    car->GetComponent<Rigidbody>()->useGravity = false;
    car->AddComponent<ContactLog>()->lines = &lines;
  });
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  const std::vector<std::string> oneEntry{"Car enter Gate", "Car exit Gate", "Gate enter Car", "Gate exit Car"};
  car->GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
  RunFor(2.0);  // through the gate and out
  EXPECT_EQ(sorted(lines), oneEntry);
  lines.clear();
  car->GetComponent<Rigidbody>()->SetVelocity({0, 0, -5});
  RunFor(2.0);  // and back through it: a second entry
  EXPECT_EQ(sorted(lines), oneEntry);
}

TEST_F(PhysicsTest, TriggerOnABodyFiresAgainstStaticCollidersAndReachesTheBodyObject) {
  std::vector<std::string> lines;
  LoadScene("Sensor", [&] {
    GameObject* ramp = Box("Ramp", {0, 0.5f, 4}, {4, 1, 1});
    ramp->SetTag("Ramp");
    GameObject* car = GameObject::Create("Car");
    car->transform().SetPosition({0, 0.5f, 0});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    car->AddComponent<ContactLog>()->lines = &lines;
    GameObject* sensor = GameObject::Create("Sensor");
    sensor->transform().SetParent(&car->transform(), false);
    auto* box = sensor->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {0.5f, 0.5f, 3.f};  // reaches 1.5 m ahead of the car
    GameObject* hull = GameObject::Create("Hull");
    hull->transform().SetParent(&car->transform(), false);
    hull->transform().SetLocalPosition({0, 0, -1});
    hull->AddComponent<SphereCollider>()->radius = 0.2f;
  });
  // The car stands still: its sensor does not reach the ramp, nothing fires.
  RunFor(0.5);
  EXPECT_TRUE(lines.empty());
  GameObject::Find("Car")->transform().SetPosition({0, 0.5f, 2.5f});
  Frames(3);
  EXPECT_EQ(lines, (std::vector<std::string>{"Car enter Ramp"}));
}

// A trigger volume standing over a static piece (a course's camera volume over its ramp) is
// not tested against it step after step; moved, it meets static pieces as a body's does, and a
// body still sets it off.
TEST_F(PhysicsTest, AStillTriggerMeetsNoStaticPieceUntilItMoves) {
  std::vector<std::string> lines;
  GameObject* volume = nullptr;
  Rigidbody* ball = nullptr;
  LoadScene("Volumes", [&] {
    Box("Ramp", {0, 0.5f, 0}, {4, 1, 4});
    Box("Wall", {20, 0.5f, 0}, {1, 1, 4});
    volume = Box("Volume", {0, 1, 0}, {6, 2, 6});
    volume->GetComponent<BoxCollider>()->isTrigger = true;
    volume->AddComponent<ContactLog>()->lines = &lines;
    GameObject* b = Box("Ball", {0, 1, -10}, {0.5f, 0.5f, 0.5f}, 1.f);
    ball = b->GetComponent<Rigidbody>();
    ball->useGravity = false;
  });
  RunFor(0.5);
  EXPECT_TRUE(lines.empty());
  ball->SetVelocity({0, 0, 10});
  RunFor(0.9);  // 9 m on: inside
  EXPECT_EQ(lines, (std::vector<std::string>{"Volume enter Ball"}));
  lines.clear();
  volume->transform().SetPosition({20, 1, 0});
  Frames(3);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Volume enter Wall"), lines.end());
}

TEST_F(PhysicsTest, CollisionEnterFiresOnTheFirstContactWithTheImpactSpeed) {
  std::vector<std::string> lines;
  ContactLog* logOfBox = nullptr;
  LoadScene("Drop", [&] {
    Ground();
    GameObject* box = Box("Crate", {0, 5.5f, 0}, {1, 1, 1}, 10.f);
    logOfBox = box->AddComponent<ContactLog>();
    logOfBox->lines = &lines;
  });
  RunFor(3.0);  // falls 5 m, lands, settles
  EXPECT_EQ(lines, (std::vector<std::string>{"Crate hit Ground"}));
  // v = sqrt(2 g h) = sqrt(2 * 9.81 * 5) = 9.9 m/s, to within a step of free fall.
  EXPECT_NEAR(logOfBox->lastSpeed, 9.9f, 0.3f);
  EXPECT_GT(logOfBox->contacts, 0u);
}

TEST_F(PhysicsTest, ABodyAtRestSleepsAndKeepsItsTransformExactly) {
  GameObject* crate = nullptr;
  LoadScene("Rest", [&] {
    Ground();
    crate = Box("Crate", {0, 1.5f, 0}, {1, 1, 1}, 10.f);
    crate->GetComponent<Rigidbody>()->interpolate = true;
  });
  RunFor(5.0);
  auto* rb = crate->GetComponent<Rigidbody>();
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.02f);
  Vector3 before = crate->transform().Position();
  Quaternion turn = crate->transform().Rotation();
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    ASSERT_EQ(crate->transform().Position(), before) << i;
    ASSERT_EQ(crate->transform().Rotation(), turn) << i;
  }
  rb->AddForce({0, 0, 2000}, ForceMode::Force);
  Frames(3);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_NE(crate->transform().Position(), before);
}

TEST_F(PhysicsTest, InterpolatedBodyMovesInEveryFrameAtSixtyFramesPerSecond) {
  GameObject* ball = nullptr;
  LoadScene("Fall", [&] {
    ball = GameObject::Create("Ball");
    ball->transform().SetPosition({0, 100, 0});
    ball->AddComponent<SphereCollider>();
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->interpolate = true;
  });
  Frames(3);
  float last = ball->transform().Position().y;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    float y = ball->transform().Position().y;
    ASSERT_LT(y, last) << "frame " << i;
    last = y;
  }
}

// At 60 frames per second some frames have no fixed step; a body that game code placed in
// such a frame must not be drawn back where it was.
TEST_F(PhysicsTest, AnInterpolatedBodyPlacedByGameCodeStaysPlacedInFramesWithoutAStep) {
  GameObject* ball = nullptr;
  LoadScene("Place", [&] {
    Ground();
    ball = Box("Ball", {0, 0.5f, 0}, {1, 1, 1}, 1.f);
    ball->GetComponent<Rigidbody>()->interpolate = true;
  });
  Frames(120);
  for (int i = 0; i < 6; ++i) {  // a place in every phase of the steps against the frames
    const Vector3 to{10.f + static_cast<float>(i), 0.5f, 0};
    ball->transform().SetPosition(to);
    Frames(1);
    EXPECT_NEAR(ball->transform().Position().x, to.x, 0.01f) << i;
  }
}

TEST_F(PhysicsTest, NoStepWhilePausedAndDestroyedObjectsLeaveAtOnce) {
  GameObject* crate = nullptr;
  LoadScene("Pause", [&] {
    Ground();
    crate = Box("Crate", {0, 5, 0}, {1, 1, 1}, 10.f);
    Box("Wall", {0, 0.5f, 10}, {1, 1, 1});
  });
  Frames(5);
  Time::SetTimeScale(0.f);
  Vector3 paused = crate->transform().Position();
  Frames(30);
  EXPECT_EQ(crate->transform().Position(), paused);
  Time::SetTimeScale(1.f);
  EXPECT_TRUE(Physics::Raycast({0, 0.5f, 5}, Vector3::Forward(), 10.f));
  Destroy(GameObject::Find("Wall"));
  EXPECT_FALSE(Physics::Raycast({0, 0.5f, 5}, Vector3::Forward(), 10.f));
}

TEST_F(PhysicsTest, MovedStaticColliderFollowsItsTransform) {
  GameObject* wall = nullptr;
  LoadScene("Move", [&] { wall = Box("Wall", {0, 0, 10}, {1, 1, 1}); });
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit, 20.f));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  wall->transform().SetPosition({0, 0, 4});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit, 20.f));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
  wall->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), 20.f));
}

// Static colliders are placed again only when something up their hierarchy changed: each way
// of moving one is seen by the next ray.
TEST_F(PhysicsTest, AStaticColliderIsHitWhereItsHierarchyNowPutsIt) {
  GameObject* rig = nullptr;
  GameObject* wall = nullptr;
  GameObject* dolly = nullptr;
  LoadScene("Rig", [&] {
    rig = GameObject::Create("Rig");
    dolly = GameObject::Create("Dolly");
    dolly->transform().SetPosition({0, 0, 2});
    wall = Box("Wall", {0, 0, 10}, {1, 1, 1});
    wall->transform().SetParent(&rig->transform());
  });
  struct Case {
    const char* name;
    std::function<void()> change;
    float distance;  // to the wall's near face along +z from the origin
  };
  const Case cases[] = {
      {"as built", [] {}, 9.5f},
      {"the parent moves", [&] { rig->transform().SetPosition({0, 0, -2}); }, 7.5f},
      // At z -2 + 2 × 10 = 18, two long.
      {"the parent scales", [&] { rig->transform().SetLocalScale({1, 1, 2}); }, 17.f},
      {"the shape's centre moves", [&] { wall->GetComponent<BoxCollider>()->center = {0, 0, -1}; }, 16.f - 1.f},
      {"the collider is resized", [&] { wall->GetComponent<BoxCollider>()->size = {1, 1, 3}; }, 16.f - 3.f},
      // Its local place kept: at z 2 + 10 = 12, unscaled.
      {"re-parented", [&] { wall->transform().SetParent(&dolly->transform(), false); }, 11.f - 1.5f},
      {"the new parent moves", [&] { dolly->transform().SetPosition({0, 0, 0}); }, 9.f - 1.5f},
  };
  for (const Case& k : cases) {
    k.change();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit, 50.f)) << k.name;
    EXPECT_NEAR(hit.distance, k.distance, 1e-3f) << k.name;
    Frames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit, 50.f)) << k.name;
    EXPECT_NEAR(hit.distance, k.distance, 1e-3f) << k.name << ", after a step";
  }
}

// A collider switched off or on, or given other settings, in a scene that otherwise stands
// still is seen so by the next ray and after the next step.
TEST_F(PhysicsTest, EachWayOfSwitchingAColliderIsSeenByTheNextRay) {
  GameObject* rig = nullptr;
  GameObject* wall = nullptr;
  LoadScene("Switch", [&] {
    rig = GameObject::Create("Rig");
    wall = Box("Wall", {0, 0, 10}, {1, 1, 1});
    wall->transform().SetParent(&rig->transform());
    Box("Back", {0, 0, 20}, {1, 1, 1});
  });
  auto* box = wall->GetComponent<BoxCollider>();
  struct Case {
    const char* name;
    std::function<void()> change;
    const char* hit;  // what a ray along +z from the origin meets first (triggers ignored)
  };
  const Case cases[] = {
      {"as built", [] {}, "Wall"},
      {"disabled", [&] { box->SetEnabled(false); }, "Back"},
      {"enabled", [&] { box->SetEnabled(true); }, "Wall"},
      {"its object deactivated", [&] { wall->SetActive(false); }, "Back"},
      // Inactive while the world looks at the whole scene again (something else re-parented),
      // then activated and seen in a scene that stands still, then moved with its parent.
      {"its object activated, seen, then moved behind the back",
       [&] {
         GameObject::Create("Spare")->transform().SetParent(&rig->transform());
         Physics::Raycast({0, 0, 0}, Vector3::Forward(), 50.f);
         wall->SetActive(true);
         Physics::Raycast({0, 0, 0}, Vector3::Forward(), 50.f);
         rig->transform().SetPosition({0, 0, 15});
       },
       "Back"},
      {"moved back", [&] { rig->transform().SetPosition({0, 0, 0}); }, "Wall"},
      {"its object activated", [&] { wall->SetActive(true); }, "Wall"},
      {"its parent deactivated", [&] { rig->SetActive(false); }, "Back"},
      {"its parent activated", [&] { rig->SetActive(true); }, "Wall"},
      {"on the ignored layer", [&] { wall->SetLayer(Physics::kIgnoreRaycastLayer); }, "Back"},
      {"on the default layer", [&] { wall->SetLayer(Physics::kDefaultLayer); }, "Wall"},
      {"made a trigger", [&] { box->isTrigger = true; }, "Back"},
      {"made solid", [&] { box->isTrigger = false; }, "Wall"},
      {"shrunk to nothing", [&] { box->size = Vector3{}; }, "Back"},
      {"given its size back", [&] { box->size = Vector3::One(); }, "Wall"},
      {"destroyed", [&] { Destroy(box); }, "Back"},
  };
  for (const Case& k : cases) {
    Frames(2);  // the world has seen the scene as it stands
    k.change();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit, 50.f, Physics::kDefaultRaycastLayers,
                                 QueryTriggers::Ignore))
        << k.name;
    EXPECT_EQ(hit.gameObject()->Name(), k.hit) << k.name;
    Frames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit, 50.f, Physics::kDefaultRaycastLayers,
                                 QueryTriggers::Ignore))
        << k.name;
    EXPECT_EQ(hit.gameObject()->Name(), k.hit) << k.name << ", after a step";
  }
}

// Each ray sees the scene as it stands; a batch of rays over a scene left alone brings the world
// up to date once, and sees what single rays see.
TEST_F(PhysicsTest, ABatchOfRaysBringsTheWorldUpToDateOnce) {
  GameObject* wall = nullptr;
  LoadScene("Batch", [&] { wall = Box("Wall", {0, 0, 10}, {1, 1, 1}); });
  PhysicsWorld* world = Physics::World();
  auto distances = [] {
    std::vector<float> out;
    for (float x : {-0.4f, 0.f, 0.4f, 2.f}) {
      RaycastHit hit;
      out.push_back(Physics::Raycast({x, 0, 0}, Vector3::Forward(), hit, 50.f) ? hit.distance : -1.f);
    }
    return out;
  };
  long long before = world->SyncCount();
  const std::vector<float> single = distances();
  EXPECT_EQ(world->SyncCount(), before + 4);
  before = world->SyncCount();
  {
    const Physics::QueryBatch batch;
    EXPECT_EQ(distances(), single);
    const Physics::QueryBatch inner;
    EXPECT_EQ(distances(), single);
  }
  EXPECT_EQ(world->SyncCount(), before + 1);
  wall->GetComponent<BoxCollider>()->size = {1, 1, 3};  // after the batch: the next ray sees it
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit, 50.f));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
}

// Static colliders rest as Bullet's own static bodies do; a body woken on one, or dropped on
// one long at rest, still stands on it.
TEST_F(PhysicsTest, BodiesStandOnStaticCollidersThatHaveLongBeenStill) {
  GameObject* crate = nullptr;
  LoadScene("Floor", [&] {
    Ground();
    crate = Box("Crate", {0, 1.5f, 0}, {1, 1, 1}, 10.f);
  });
  RunFor(5.0);
  auto* rb = crate->GetComponent<Rigidbody>();
  ASSERT_TRUE(rb->IsSleeping());
  rb->AddForce({0, 0, 3000}, ForceMode::Force);
  RunFor(2.0);
  EXPECT_GT(crate->transform().Position().z, 0.1f) << "it slid";
  EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.02f) << "on the ground";
  GameObject* late = Box("Late", {5, 3, 0}, {1, 1, 1}, 10.f);
  RunFor(3.0);
  EXPECT_NEAR(late->transform().Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, SameSceneSameResults) {
  auto run = [&](const std::string& name) {
    GameObject* crate = nullptr;
    LoadScene(name, [&] {
      Ground();
      Box("Ramp", {0, 0.3f, 2}, {3, 0.6f, 1});
      crate = Box("Crate", {0.3f, 3, 0}, {1, 1, 1}, 10.f);
    });
    crate->GetComponent<Rigidbody>()->SetVelocity({0.5f, 0, 3});
    RunFor(2.0);
    return crate->transform().Position();
  };
  Vector3 a = run("A");
  Vector3 b = run("B");
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace kel
