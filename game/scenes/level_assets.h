// The level scenes' shared assets: materials, sounds and meshes that every vehicle, sign and
// tree of a level uses, made once per engine (kept in its context). Vehicles of one body
// share their meshes, so the renderer draws all of them with one call per part.
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace kelvora {

/// A vehicle body's meshes in model space (the ground at y = 0, facing +Z).
struct VehicleModel {
  std::shared_ptr<const kel::Mesh> paint, trim, glass, rubber, hubs, lamps, tails;
  /// Height of the roof above the ground, metres.
  float roof = 1.2f;
};

struct LevelAssets {
  std::shared_ptr<kel::Material> glass, rubber, hub, lamp, tail;
  std::shared_ptr<const kel::AudioClip> engineSound;  // the music is the dressing's (level_dressing.h)
  std::shared_ptr<const kel::Mesh> trunk, crown, pole, padlock, shackleOpen, shackleShut;
  /// By body shape and whether the wheels are part of the body (parked copies).
  std::map<std::pair<int, bool>, VehicleModel> models;
};

/// The running engine's level assets, made on first use.
LevelAssets& Assets();

}  // namespace kelvora
