// Private to the render module: the OpenGL 3.3 core renderer. It needs a current context on
// the calling thread for its whole life.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/bitmap.h"
#include "engine/render/frame_data.h"

namespace kel {

class GlRenderer {
 public:
  explicit GlRenderer(const RenderQuality& quality);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Takes effect from the next frame; a new shadow resolution remakes the shadow maps.
  void SetQuality(const RenderQuality& quality);
  /// Compiles the shaders and makes the fixed resources; false, with log lines, on failure.
  bool Init();
  /// Draws one frame into the default framebuffer (not yet shown): the world, and the
  /// painter's page when `frame.painter` is set.
  void Draw(const FrameData& frame, RenderStats& stats);
  /// Clears the window's frame to black.
  void Clear(int width, int height);
  /// Draws `frame.painter`'s page over what is drawn; adds to `stats`.
  void DrawPage(const FrameData& frame, RenderStats& stats);
  /// Hands what is drawn to the rasteriser without waiting for it.
  void Flush();
  /// Reads the drawn frame into `out` (resized to the frame), rows from the top.
  void ReadPixels(int width, int height, Bitmap& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kel
