// Rendering: the components that put a 3D scene on screen (Camera, MeshRenderer, Light), the
// scene-wide look (RenderSettings), screen capture, and the RenderSystem that draws each frame
// through OpenGL 3.3 — or draws nothing on the null backend of tests and headless runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/render/bitmap.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/painter.h"

namespace kel {

enum class CameraClearFlags { Skybox, SolidColor, Depth };

/// A perspective camera looking along its object's forward (+Z). Every enabled camera draws,
/// lowest `depth` first; the first one clears the whole window.
class Camera : public Behaviour {
 public:
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  float depth = 0.f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

  /// World to camera space (the camera's scale is ignored).
  Matrix4 ViewMatrix() const;
  /// Camera space to clip space for a width / height `aspect`.
  Matrix4 ProjectionMatrix(float aspect) const;
  /// The enabled camera on an object tagged "MainCamera", else the first enabled camera; null
  /// when there is none.
  static Camera* Main();
};

/// Draws `mesh` with `material` at its object's transform.
class MeshRenderer : public Behaviour {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<const Mesh> m, std::shared_ptr<Material> mat)
      : mesh(std::move(m)), material(std::move(mat)) {}
  std::shared_ptr<const Mesh> mesh;
  /// Shared between renderers that were given the same material; null draws plain white.
  std::shared_ptr<Material> material;
  bool castShadows = true;
  bool receiveShadows = true;
};

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };  // soft is drawn as hard

/// A directional light shining along its object's forward. The first enabled light lights the
/// scene; it casts shadows unless `shadows` is None.
class Light : public Behaviour {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.f;
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 0.8f;  // 0: no darkening, 1: only ambient light in shadow
};

/// The look of the whole scene: the running engine's, kept across scene loads until changed;
/// a new engine starts from the defaults.
class RenderSettings {
 public:
  static Color AmbientLight();
  static void SetAmbientLight(Color c);
  /// The sky drawn behind cameras that clear to the skybox: a Shader::Skybox material. Null
  /// clears to the camera's background colour.
  static std::shared_ptr<Material> Skybox();
  static void SetSkybox(std::shared_ptr<Material> sky);
  /// Metres from the camera within which shadows are drawn.
  static float ShadowDistance();
  static void SetShadowDistance(float metres);
};

/// Where frames go: a window's drawable with a current OpenGL 3.3 core context.
class RenderSurface {
 public:
  virtual ~RenderSurface() = default;
  /// Size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  /// Shows the drawn frame.
  virtual void Present() = 0;
};

struct RenderStats {
  int drawCalls = 0;
  int objects = 0;     // mesh renderers drawn
  int triangles = 0;
  int uiVertices = 0;
  int shadowCasters = 0;  // drawn into the shadow map this frame (0 when the cached map held)
  int programChanges = 0;  // switches of the program meshes and the page are drawn with
  int textureChanges = 0;  // textures bound for meshes and the page
  int meshCopies = 0;      // meshes the renderer holds a copy of
  int handovers = 0;       // batches handed to a software rasteriser of few threads before the frame's end
};

/// How much the renderer draws, for slower machines. The defaults hold 60 frames per second
/// at 1280 × 720 on a two-core software renderer.
struct RenderQuality {
  bool shadows = true;
  int shadowResolution = 1024;  // the shadow map's side in pixels, 256 to 4096
  // Metres from the camera; meshes farther out are not drawn, and under a sky the far half
  // fades into the horizon's haze.
  float drawDistance = 200.f;
  float renderScale = 1.f;      // 0.25 to 1: the world drawn at this share of the window's size, then scaled up
};

class RenderSystem final : public System {
 public:
  /// Draws into `surface` (which must outlive the system), or with null, draws nothing: the
  /// null backend.
  explicit RenderSystem(RenderSurface* surface, RenderQuality quality = {});
  ~RenderSystem() override;

  /// Takes effect from the next frame.
  void SetQuality(const RenderQuality& quality);
  const RenderQuality& Quality() const;
  /// Clears the surface and shows it, nothing else: the cost of a frame with nothing in it.
  void PresentBareFrame();
  /// Shows the last drawn frame now if it is still waiting. Running without a frame cap, a
  /// frame is shown when the next one is drawn, after that one's game logic, which runs while
  /// the rasteriser finishes it; with a cap, before a scene load, and for a scene's first
  /// frame it is shown at once. Nothing on the null backend.
  void PresentPendingFrame();

  /// The running engine's render system, or null.
  static RenderSystem* Current();

  void Render(const FrameTime& frame) override;
  void OnSceneLoaded(const Scene& scene) override;

  /// Called during Render after the 3D world, to draw flat things on top (the UI).
  using OverlayDrawer = std::function<void(Painter&)>;
  /// Returns an id for RemoveOverlay. Drawers run in the order added.
  int AddOverlay(OverlayDrawer drawer);
  void RemoveOverlay(int id);

  /// Pixel size of what is drawn; the null backend reports 1280 × 720.
  int Width() const;
  int Height() const;
  /// Whether frames reach a real surface (false on the null backend, or if OpenGL failed).
  bool IsDrawing() const;

  /// Captures the next drawn frame into a JPEG file (PNG when the path ends in ".png"). On the null backend nothing is written.
  void CaptureScreenshot(std::filesystem::path path, int quality = 90);
  /// Reads the last drawn frame (before it was shown): rows from the top, RGBA. Empty on the
  /// null backend. Tests use it to look at pixels.
  const Bitmap* LastFrame() const;
  /// Keep a copy of every frame for LastFrame (costs a read-back per frame).
  void SetKeepLastFrame(bool keep);

  const RenderStats& Stats() const { return stats_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
};

/// Screen capture for game code: the next frame is written to `path` as JPEG.
class ScreenCapture {
 public:
  static void CaptureScreenshot(const std::filesystem::path& path);
};

}  // namespace kel
