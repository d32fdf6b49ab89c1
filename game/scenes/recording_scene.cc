// "ForVideo": the scripted shot for recording a promotional clip — a police car on a road at
// dusk, its lights, the camera's flight and the car driving off in smoke.
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/render/render.h"
#include "game/gameplay/camera_anchors.h"
#include "game/gameplay/scene_dressing.h"
#include "game/scenes/dressing_kit.h"
#include "game/scenes/level_dressing.h"

namespace kelvora {

using kel::Color;
using kel::PrimitiveType;
using kel::Vector3;
using kit::Child;
using kit::Glow;
using kit::Hash;
using kit::Made;
using kit::PoliceCar;
using kit::Props;
using kit::Sky;

void BuildRecordingScene() {
  kel::RenderSettings::SetSkybox(Sky({0.2f, 0.22f, 0.45f, 1}, {0.98f, 0.6f, 0.38f, 1}, {0.3f, 0.26f, 0.26f, 1}));
  kel::RenderSettings::SetAmbientLight({0.5f, 0.42f, 0.45f, 1});
  kel::GameObject* sun = kel::GameObject::Create("Directional Light");
  sun->transform().SetEulerAngles({18, -60, 0});
  auto* light = sun->AddComponent<kel::Light>();
  light->color = {1.f, 0.75f, 0.5f, 1};
  light->shadows = kel::LightShadows::Hard;
  // The set: a straight road heading 115 degrees from the car's start, where the camera first
  // looks; the camera flies round to the east and ends looking down the road after the car.
  const Vector3 start{668, 0, 452};
  constexpr float kRoadYaw = 115.f;
  const float ry = kRoadYaw * kel::mathf::kDeg2Rad;
  const Vector3 along{std::sin(ry), 0, std::cos(ry)}, across{-along.z, 0, along.x};  // across points to the cameras' side
  Props set;
  set.Add(Paint({0.34f, 0.42f, 0.28f, 1}, "Field"), PrimitiveType::Plane, start + along * 80.f, {500, 1, 500});
  set.Add(Paint({0.18f, 0.18f, 0.2f, 1}, "Road"), PrimitiveType::Box, start + along * 80.f + Vector3{0, 0.01f, 0}, {10, 0.02f, 400}, {0, kRoadYaw, 0});
  const auto line = Paint({0.95f, 0.95f, 0.9f, 1}, "Road Line");
  for (float t = -110.f; t < 280.f; t += 8.f) set.Add(line, PrimitiveType::Box, start + along * t + Vector3{0, 0.03f, 0}, {0.2f, 0.02f, 3.f}, {0, kRoadYaw, 0});
  const auto pine = Paint({0.2f, 0.45f, 0.2f, 1}, "Tree");
  for (int k = 0; k < 44; ++k) {
    const float t = -60.f + static_cast<float>(k) * 8.f;
    const bool near = k % 2 == 0 && t > 110.f;  // the cameras' side only far down the road
    const float off = (near ? 1.f : -1.f) * (12.f + 16.f * Hash(k) + static_cast<float>(k % 3) * 9.f);
    set.Add(pine, *Made().cone, start + along * t + across * off, {5.f, 9.f + 4.f * Hash(k + 9), 5.f});
  }
  set.Emit("Set", nullptr);
  kel::GameObject* carRoot = kel::GameObject::Create("Car Path");
  carRoot->transform().SetPosition(start);
  carRoot->transform().SetEulerAngles({0, kRoadYaw - 90.f, 0});  // its x axis runs down the road
  kel::GameObject* car = PoliceCar("Car", {{0, 0, 0}, {1, 0, 0}}, 0);
  car->transform().SetParent(&carRoot->transform(), false);
  car->transform().SetLocalPosition({0, 0, 0});
  car->transform().SetLocalRotation(kel::Quaternion::Euler(0, 90, 0));
  if (auto* route = car->GetComponent<PatrolRoute>()) route->points.clear();  // the tween drives it here
  car->SetActive(true);
  auto lights = [&car](const char* name, float side) {
    kel::GameObject* go = Child(name, car->transform());
    auto beam = Glow({1.f, 0.95f, 0.7f, 0.35f}, "Beam");
    Props p;
    p.Add(beam, *Made().cone, {side, 0.85f, 6.5f}, {2.2f, 8.5f, 2.2f}, {-90, 0, 0});
    p.Emit("Beam", &go->transform(), false);
    go->SetActive(false);
    return go;
  };
  kel::GameObject* front1 = lights("FrontLight1", -0.6f);
  kel::GameObject* front2 = lights("FrontLight2", 0.6f);
  kel::GameObject* smoke = Child("Smoke", car->transform());
  {
    Props puffs;
    for (int k = 0; k < 8; ++k)
      puffs.Add(Paint({0.72f, 0.72f, 0.75f, 1}, "Smoke"), *Made().sphere, {(Hash(k) - 0.5f) * 1.6f, 0.4f + 0.3f * static_cast<float>(k % 3), -2.6f - 0.7f * static_cast<float>(k)},
                Vector3::One() * (0.6f + 0.25f * static_cast<float>(k)));
    puffs.Emit("Puffs", &smoke->transform(), false);
    smoke->SetActive(false);
  }
  kel::GameObject* cam = kel::GameObject::Create("Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({640, 4.5f, 500});
  cam->transform().SetEulerAngles({6, 150, 0});
  cam->AddComponent<kel::Camera>()->farClipPlane = 600.f;
  cam->AddComponent<kel::AudioListener>();
  auto* script = kel::GameObject::Create("forvideo")->AddComponent<forvideo>();
  script->cam = cam;
  script->car = car;
  script->frontlight1 = front1;
  script->frontlight2 = front2;
  script->smoke = smoke;
}

}  // namespace kelvora
