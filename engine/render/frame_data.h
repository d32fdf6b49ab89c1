// Private to the render module: what one frame draws, gathered from the scene by the
// RenderSystem and handed to the OpenGL renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/painter.h"
#include "engine/render/render.h"

namespace kel {

struct MeshItem {
  std::uint64_t key;  // the renderer's id: the same object from frame to frame
  const Mesh* mesh;
  const Material* material;  // never null (a white default stands in)
  Matrix4 model;
  bool castShadows;
  bool receiveShadows;
};

struct CameraView {
  Matrix4 view, projection;
  Vector3 position, forward;
  float nearClip, farClip, fieldOfView;
  CameraClearFlags clear;
  Color background;
};

struct LightView {
  bool present = false;
  Vector3 direction{0, -1, 0};  // the way the light travels
  Color color = Color::White();
  float intensity = 1;
  bool shadows = false;
  float shadowStrength = 1;
};

struct FrameData {
  int width = 0, height = 0;
  std::vector<CameraView> cameras;  // in drawing order
  std::vector<MeshItem> items;
  LightView light;
  Color ambient;
  bool hasSky = false;
  Color skyTop, skyHorizon;
  float shadowDistance = 80;
  const Painter* painter = nullptr;
  Font* font = nullptr;  // the painter's, when it drew text
};

}  // namespace kel
