// The vehicle test level.
#include "tests/packages/vehicle/test_level.h"

#include <memory>
#include <string>

#include "engine/physics/physics.h"
#include "packages/vehicle/vehicle_controller.h"

namespace kel::test {

namespace {

// A closed wedge: a slope from (z0, 0) up to (z1, h), with its back, sides and floor.
std::shared_ptr<MeshData> Wedge(float halfWidth, float z0, float z1, float h0, float h1) {
  auto m = std::make_shared<MeshData>();
  float w = halfWidth;
  // Corners 0 to 3 are the floor; 4 to 7 stand above them at h0 (near) and h1 (far). A height of 0
  // makes that end's corners coincide and its triangles flat, which gives the ramp and the slope
  // their sharp edge.
  m->vertices = {{-w, 0, z0}, {w, 0, z0}, {-w, 0, z1}, {w, 0, z1}, {-w, h0, z0}, {w, h0, z0}, {-w, h1, z1}, {w, h1, z1}};
  // Each triangle is ordered so that the cross product of its first two edges points out of the
  // wedge; keep that order when editing.
  m->triangles = {4, 6, 5, 5, 6, 7,   // slope
                  0, 1, 2, 1, 3, 2,   // floor
                  2, 3, 6, 3, 7, 6,   // far end
                  0, 4, 1, 1, 4, 5,   // near end
                  0, 2, 4, 2, 6, 4,   // left
                  1, 5, 3, 3, 5, 7};  // right
  return m;
}

GameObject* StaticBox(std::string name, Vector3 position, Vector3 size) {
  GameObject* go = GameObject::Create(std::move(name));
  go->transform().SetPosition(position);
  go->AddComponent<BoxCollider>()->size = size;
  return go;
}

}  // namespace

TestLevel BuildTestLevel(const TestLevelDef& def) {
  TestLevel level;
  level.ground = StaticBox("Ground", {0, -0.5f, 0}, {400, 1, 400});
  level.ramp = GameObject::Create("Ramp");
  level.ramp->SetTag("Ramp");
  level.ramp->AddComponent<MeshCollider>()->mesh = Wedge(4.f, 10.f, 20.f, 0.f, 2.5f);
  // Scenery along the level's edges, clear of the driving line and the parking lot.
  for (int i = 0; i < def.staticColliders - 2; ++i) {
    float x = -150.f + static_cast<float>(i % 20) * 15.f;
    // Rows of 20 alternate between the two edges and move outwards by 6 per pair: props 0 to 19 at
    // z = -120, 20 to 39 at 120, 40 to 59 at -126.
    float z = (i / 20) % 2 == 0 ? -120.f - static_cast<float>(i / 40) * 6.f : 120.f + static_cast<float>(i / 40) * 6.f;
    std::string name = "Prop";
    name += std::to_string(i);
    StaticBox(name, {x, 1.f, z}, {2, 2, 2});
  }
  using vehicle::VehicleHandling;
  const VehicleHandling kinds[] = {VehicleHandling::Sedan(), VehicleHandling::Sports(), VehicleHandling::Truck(),
                                   VehicleHandling::Buggy()};
  for (int i = 0; i < def.parkedVehicles; ++i) {
    // Six to a row, from x = 20 to 50: i = 7 stands at (26, 1.2, -31).
    Vector3 at{20.f + static_cast<float>(i % 6) * 6.f, 1.2f, -40.f + static_cast<float>(i / 6) * 9.f};
    std::string name = "C";
    name += std::to_string(i + 1);
    level.parked.push_back(vehicle::CreateVehicle(name, kinds[i % 4], at));
  }
  level.driven = vehicle::CreateVehicle("Driven", VehicleHandling::Sedan(), {0, 1.f, -20.f});
  level.driven->SetTag("Player");
  return level;
}

GameObject* BuildSlope(float width, float length, float height) {
  GameObject* go = GameObject::Create("Slope");
  // The heights are swapped against the ramp's, so this wedge falls along +Z; Wedge takes half the
  // width.
  go->AddComponent<MeshCollider>()->mesh = Wedge(width * 0.5f, 0.f, length, height, 0.f);
  return go;
}

}  // namespace kel::test
