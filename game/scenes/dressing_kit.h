// The pieces the level dressing is built from: pictures drawn in code, a few shapes, props
// merged per material, the common materials, and the police car.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/scenes/mesh_batch.h"

namespace kelvora::kit {

/// A `w` × `h` picture whose texel (x, y) is `at(x, y)`.
std::shared_ptr<kel::Texture> Picture(int w, int h, std::string name, const std::function<kel::Color(int, int)>& at);
/// A ground picture of `base` with a fixed speckle of strength `grain`.
std::shared_ptr<kel::Texture> GroundPicture(kel::Color base, float grain, std::string name);
/// Chevrons of two colours pointing along +v: a ramp paint.
std::shared_ptr<kel::Texture> Chevrons(kel::Color a, kel::Color b, std::string name);
/// Yellow arrows pointing up on a dark board.
std::shared_ptr<kel::Texture> ArrowBoard();
/// A poster: bands of `band`, a chequered flag and a stripe of `accent` on `back`.
std::shared_ptr<kel::Texture> Poster(kel::Color back, kel::Color band, kel::Color accent, std::string name);
/// A cone of radius 0.5 and height 1 standing on the origin.
std::shared_ptr<kel::Mesh> Cone(int segments);

/// The dressing's shared shapes and its music, made once per engine.
struct Shapes {
  std::shared_ptr<kel::Mesh> cone = Cone(10);
  std::shared_ptr<const kel::Mesh> sphere = kel::Mesh::MakeSphere(10, 7);
  /// A sphere of few sides for small round things (a flower, a coal eye): a hand's width
  /// across, more sides would not show, and a garden holds hundreds of them.
  std::shared_ptr<const kel::Mesh> bud = kel::Mesh::MakeSphere(6, 4);
  std::shared_ptr<const kel::Mesh> cylinder = kel::Mesh::MakeCylinder(10);
  std::shared_ptr<const kel::AudioClip> music;
  bool musicLoaded = false;
};
Shapes& Made();

/// Pieces of one object, merged per material and emitted as children of one root.
class Props {
 public:
  void Add(const std::shared_ptr<kel::Material>& m, const kel::Mesh& mesh, kel::Vector3 at, kel::Vector3 scale, kel::Vector3 euler = {}) {
    Batch(m).Add(mesh, at, scale, euler);
  }
  void Add(const std::shared_ptr<kel::Material>& m, kel::PrimitiveType type, kel::Vector3 at, kel::Vector3 scale, kel::Vector3 euler = {}) {
    Batch(m).Add(type, at, scale, euler);
  }
  void Quad(const std::shared_ptr<kel::Material>& m, kel::Vector3 center, kel::Vector3 halfRight, kel::Vector3 halfUp) {
    Batch(m).AddQuad(center, halfRight, halfUp);
  }
  kel::GameObject* Emit(const std::string& name, kel::Transform* parent, bool castShadows = true) {
    kel::GameObject* root = kel::GameObject::Create(name);
    if (parent) root->transform().SetParent(parent, false);
    for (auto& [material, batch] : batches_) batch.second.Emit(material->name, batch.first, &root->transform(), castShadows);
    batches_.clear();
    return root;
  }

 private:
  MeshBatch& Batch(const std::shared_ptr<kel::Material>& m) {
    auto& slot = batches_[m.get()];
    slot.first = m;
    return slot.second;
  }
  std::map<const kel::Material*, std::pair<std::shared_ptr<kel::Material>, MeshBatch>> batches_;
};

/// An unlit material of `c` (glowing lamps, neon, stars).
std::shared_ptr<kel::Material> Glow(kel::Color c, std::string name);
/// A sky material: `zenith` down to `horizon`, `ground` below.
std::shared_ptr<kel::Material> Sky(kel::Color zenith, kel::Color horizon, kel::Color ground);
/// An empty child of `parent` at `localPosition`.
kel::GameObject* Child(const std::string& name, kel::Transform& parent, kel::Vector3 localPosition = {});
/// A fixed pseudo-random number in 0 … 1 for `i`, so that placements are the same every load.
float Hash(int i);
/// A police car (light bar, kinematic body) driving `loop` from point `startPoint`; built
/// inactive.
kel::GameObject* PoliceCar(const std::string& name, const std::vector<kel::Vector3>& loop, int startPoint);

}  // namespace kelvora::kit
