// The level scenes' shared assets.
#include "game/scenes/level_assets.h"

#include "engine/app/application.h"
#include "engine/core/context.h"
#include "engine/render/primitives.h"
#include "game/scenes/mesh_batch.h"

namespace kelvora {
namespace {

// Keeps one set of shared materials, the engine sound and simple meshes per engine context.
// Assets() fetches this state from the context, has Make fill it on the first call and returns the
// same struct by reference from then on. The models map is not filled here and starts empty.
struct AssetsState {
  LevelAssets assets;
  bool made = false;
};

std::shared_ptr<const kel::Mesh> PadlockPart(int part) {
  MeshBatch b;
  using kel::PrimitiveType;
  if (part == 0) b.Add(PrimitiveType::Box, {0, 0, 0}, {0.7f, 0.56f, 0.22f});
  if (part == 1) {  // open: one leg lifted out
    b.Add(PrimitiveType::Box, {-0.22f, 0.56f, 0}, {0.1f, 0.5f, 0.1f});
    b.Add(PrimitiveType::Box, {0.22f, 0.44f, 0}, {0.1f, 0.2f, 0.1f});
    b.Add(PrimitiveType::Box, {0, 0.8f, 0}, {0.54f, 0.1f, 0.1f});
  }
  if (part == 2) {  // shut
    // The legs run from y = 0.25 to 0.59, so they sink 0.03 into the padlock's body, whose top is
    // at 0.28.
    for (float side : {-0.22f, 0.22f}) b.Add(PrimitiveType::Box, {side, 0.42f, 0}, {0.1f, 0.34f, 0.1f});
    b.Add(PrimitiveType::Box, {0, 0.6f, 0}, {0.54f, 0.1f, 0.1f});
  }
  return b.Take("Padlock");
}

void Make(LevelAssets& a) {
  a.glass = Paint({0.12f, 0.18f, 0.26f, 1}, "Glass");
  a.rubber = Paint({0.1f, 0.1f, 0.11f, 1}, "Rubber");
  a.hub = Paint({0.62f, 0.63f, 0.66f, 1}, "Hub");
  a.lamp = std::make_shared<kel::Material>(kel::Color{1.f, 0.96f, 0.78f, 1}, kel::Shader::Unlit);
  a.tail = std::make_shared<kel::Material>(kel::Color{0.85f, 0.05f, 0.05f, 1}, kel::Shader::Unlit);
  const auto sounds = kel::Application::AssetsPath() / "sounds";
  a.engineSound = kel::AudioClip::LoadWav(sounds / "engine_loop.wav");
  a.trunk = kel::Mesh::MakeCylinder(5);
  a.crown = kel::Mesh::MakeSphere(6, 4);
  a.pole = kel::Mesh::MakeCylinder(6);
  a.padlock = PadlockPart(0);
  a.shackleOpen = PadlockPart(1);
  a.shackleShut = PadlockPart(2);
}

}  // namespace

LevelAssets& Assets() {
  AssetsState& s = kel::ContextState<AssetsState>();
  if (!s.made) {
    Make(s.assets);
    // Set only once Make has returned, so that the flag vouches for every member Make fills.
    s.made = true;
  }
  return s.assets;
}

}  // namespace kelvora
