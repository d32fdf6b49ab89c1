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
  explicit GlRenderer(int shadowMapSize);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Compiles the shaders and makes the fixed resources; false, with log lines, on failure.
  bool Init();
  /// Draws one frame into the default framebuffer (not yet shown): the world, and the
  /// painter's page when `frame.painter` is set.
  void Draw(const FrameData& frame, RenderStats& stats);
  /// Draws `frame.painter`'s page over what is drawn; adds to `stats`.
  void DrawPage(const FrameData& frame, RenderStats& stats);
  /// Reads the drawn frame into `out` (resized to the frame), rows from the top.
  void ReadPixels(int width, int height, Bitmap& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kel
