// Ready-made scene pieces from the primitive meshes: single shapes and a simple low-poly
// vehicle. For scene builders, demos and placeholders; physics colliders are added separately.
#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/render.h"

namespace kel {

enum class PrimitiveType { Box, Wedge, Cylinder, Plane, Sphere, Capsule };

/// The shared mesh of a primitive type.
std::shared_ptr<const Mesh> PrimitiveMesh(PrimitiveType type);

/// A new object named `name` with a MeshRenderer drawing `type` with `material`.
GameObject* CreatePrimitive(PrimitiveType type, std::string name, std::shared_ptr<Material> material,
                            Transform* parent = nullptr);

/// A car about 1.9 m wide and 4.2 m long, resting on y = 0 and facing +Z: body, cabin, glass,
/// lights and four wheels named "Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR".
GameObject* CreateLowPolyVehicle(std::string name, Color bodyColor, Transform* parent = nullptr);

}  // namespace kel
