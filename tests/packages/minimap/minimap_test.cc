// The minimap's place and heading of its target.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "packages/minimap/minimap.h"
#include "tests/support/engine_fixture.h"

namespace kel::minimap {
namespace {

// Moves a minimap's target through four placements and, a frame after each, reads back its place
// on the map, its heading and whether it is on the map.
class MinimapTest : public test::EngineTest {};

TEST_F(MinimapTest, TracksItsTargetsPlaceAndHeading) {
  Minimap* map = nullptr;
  GameObject* car = nullptr;
  LoadScene("Map", [&] {
    map = GameObject::Create("MapCanvas")->AddComponent<Minimap>();
    // The second number is world z. With a size of 400 the map covers x from -100 to 300 and z
    // from -200 to 200.
    map->worldCenter = {100, 0};
    map->worldSize = 400;
    car = GameObject::Create("Car");
  });
  EXPECT_EQ(Minimap::Instance(), map);
  struct Case {
    Vector3 position;
    float yaw;
    Vector2 expected;
    float heading;
    bool onMap;
  };
  // Row two gives 0.5 + (0 - 100) / 400 = 0.25 and 0.5 + 100 / 400 = 0.75; its height of 5 plays
  // no part. Row three lies exactly on a corner and still counts as on the map. Row four would
  // give 1.25, so it is clamped to 1 and flagged off.
  const Case cases[] = {
      {{100, 0, 0}, 0, {0.5f, 0.5f}, 0, true},
      {{0, 5, 100}, 90, {0.25f, 0.75f}, 90, true},
      {{300, 0, -200}, 270, {1.f, 0.f}, 270, true},
      {{400, 0, 0}, 180, {1.f, 0.5f}, 180, false},
  };
  map->SetTarget(car);
  for (const Case& c : cases) {
    car->transform().SetPositionAndRotation(c.position, Quaternion::Euler(0, c.yaw, 0));
    Frames(1);
    EXPECT_NEAR(map->mapPosition.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(map->mapPosition.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(map->heading, c.heading, 0.01f);
    EXPECT_EQ(map->onMap, c.onMap);
  }
  Destroy(car);
  Frames(1);
  EXPECT_EQ(map->Target(), nullptr);
  EXPECT_FALSE(map->onMap);
}

}  // namespace
}  // namespace kel::minimap
