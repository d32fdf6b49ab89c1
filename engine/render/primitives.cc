// Primitive objects and the low-poly car.
#include "engine/render/primitives.h"

namespace kel {

std::shared_ptr<const Mesh> PrimitiveMesh(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box: return Mesh::Box();
    case PrimitiveType::Wedge: return Mesh::Wedge();
    case PrimitiveType::Cylinder: return Mesh::Cylinder();
    case PrimitiveType::Plane: return Mesh::Plane();
    case PrimitiveType::Sphere: return Mesh::Sphere();
    case PrimitiveType::Capsule: return Mesh::Capsule();
  }
  // Reached only by a value outside the enumerators, which gets a box.
  return Mesh::Box();
}

GameObject* CreatePrimitive(PrimitiveType type, std::string name, std::shared_ptr<Material> material, Transform* parent) {
  GameObject* go = GameObject::Create(std::move(name));
  if (parent) go->transform().SetParent(parent, false);
  go->AddComponent<MeshRenderer>(PrimitiveMesh(type), std::move(material));
  return go;
}

namespace {

// `pos`, `scale` and `euler` are local to `parent`, so a part follows the car wherever it is moved
// or turned.
GameObject* Part(PrimitiveType type, const char* name, const std::shared_ptr<Material>& mat, Transform& parent, Vector3 pos,
                 Vector3 scale, Vector3 euler = {}) {
  GameObject* go = CreatePrimitive(type, name, mat, &parent);
  go->transform().SetLocalPosition(pos);
  go->transform().SetLocalScale(scale);
  go->transform().SetLocalEulerAngles(euler);
  return go;
}

}  // namespace

GameObject* CreateLowPolyVehicle(std::string name, Color bodyColor, Transform* parent) {
  // These four materials are made on the first call and shared by every car, so changing one
  // changes it on all of them.
  static const auto tyre = std::make_shared<Material>(Color{0.08f, 0.08f, 0.09f, 1});
  static const auto glass = std::make_shared<Material>(Color{0.15f, 0.22f, 0.3f, 1});
  static const auto lamp = std::make_shared<Material>(Color{1.f, 0.95f, 0.7f, 1}, Shader::Unlit);
  static const auto trim = std::make_shared<Material>(Color{0.2f, 0.2f, 0.22f, 1});
  // A new material per call, shared by this car's body and cabin: recolouring one car leaves the
  // others alone.
  auto paint = std::make_shared<Material>(bodyColor);
  paint->name = "Paint";

  GameObject* car = GameObject::Create(std::move(name));
  if (parent) car->transform().SetParent(parent, false);
  Transform& t = car->transform();
  Part(PrimitiveType::Box, "Body", paint, t, {0, 0.62f, 0}, {1.9f, 0.55f, 4.2f});
  // Its underside, 1.1 - 0.225 = 0.875, sits just below the body's top, 0.62 + 0.275 = 0.895, so
  // no gap shows.
  Part(PrimitiveType::Box, "Cabin", paint, t, {0, 1.1f, -0.35f}, {1.65f, 0.45f, 2.0f});
  Part(PrimitiveType::Wedge, "Windscreen", glass, t, {0, 1.1f, 0.9f}, {1.6f, 0.44f, 0.5f}, {0, 180, 0});
  Part(PrimitiveType::Box, "Bumper", trim, t, {0, 0.42f, 2.12f}, {1.92f, 0.2f, 0.12f});
  // Spans z 2.09 to 2.13, so the lamp stands 0.03 proud of the body's front at 2.1.
  Part(PrimitiveType::Box, "Lamp L", lamp, t, {-0.65f, 0.7f, 2.11f}, {0.35f, 0.14f, 0.04f});
  Part(PrimitiveType::Box, "Lamp R", lamp, t, {0.65f, 0.7f, 2.11f}, {0.35f, 0.14f, 0.04f});
  const struct {
    const char* name;
    float x, z;
  } wheels[] = {{"Wheel FL", -0.88f, 1.35f}, {"Wheel FR", 0.88f, 1.35f}, {"Wheel RL", -0.88f, -1.35f}, {"Wheel RR", 0.88f, -1.35f}};
  // The quarter turn about Z lays the cylinder's Y axis along the car's X, so 0.3 scales the
  // tyre's width. The centre height 0.36 is half of 0.72, which puts the wheels on y = 0; change
  // the two together.
  for (const auto& w : wheels) Part(PrimitiveType::Cylinder, w.name, tyre, t, {w.x, 0.36f, w.z}, {0.72f, 0.3f, 0.72f}, {0, 0, 90});
  return car;
}

}  // namespace kel
