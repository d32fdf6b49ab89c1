// The desktop window (SDL2): an OpenGL 3.3 core surface for the renderer, and the source of
// platform events — keys, mouse (as touch), gamepads, and the window's own changes, which
// become the application's pause, focus and quit. Only windowed runs open one; headless runs
// never touch the video system.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/render.h"

namespace kel {

struct WindowDef {
  std::string title;  // empty: the application's product name
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;
  /// Wait for the display's refresh where the driver offers it. Frame pacing does not rely on
  /// it: keep a frame cap (EngineDef::targetFrameRate) as well.
  bool vsync = true;
  /// The colour of the frame shown the moment the window opens, before the game draws one.
  Color firstFrame{0.05f, 0.07f, 0.12f, 1};
};

class Window final : public RenderSurface {
 public:
  /// Opens the window with a current OpenGL 3.3 core context and shows a first frame in
  /// `def.firstFrame` at once. Null, with a "WINDOW:" log line, when there is no display or
  /// no such OpenGL.
  static std::unique_ptr<Window> Open(const WindowDef& def);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Drawable size in pixels.
  int Width() const override;
  int Height() const override;
  void Present() override;

  void SetFullscreen(bool fullscreen);
  bool IsFullscreen() const;
  void SetSize(int width, int height);
  /// Where the window is on the desktop and how big, in the desktop's coordinates (not the
  /// drawable's pixels), for putting it back there on the next run.
  struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Placement GetPlacement() const;
  /// Moves and sizes the window (size at least 1×1).
  void SetPlacement(const Placement& placement);
  /// Whether swaps wait for the display.
  bool VsyncActive() const;
  /// Asks swaps to wait for the display's refresh, or not; VsyncActive tells what the driver did.
  void SetVsync(bool vsync);
  /// The usable size of the desktop the window is on, in the desktop's coordinates; 0×0 when
  /// unknown.
  Placement DesktopArea() const;
  /// SDL's id of this window, which its events carry.
  std::uint32_t Id() const;

  /// Reads every pending event: input goes to `engine.Input()`, minimise/hide and restore to
  /// PostApplicationPause, focus changes to PostApplicationFocus, closing to PostQuit; F11
  /// toggles full screen. Main thread only.
  void PumpEvents(Engine& engine);

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

/// Pumps a window's events in the engine's platform phase. The window must outlive it.
class PlatformSystem final : public System {
 public:
  explicit PlatformSystem(Window& window) : window_(window) {}
  void PollEvents(const FrameTime& frame) override;
  /// The window whose events it pumps.
  Window& GetWindow() { return window_; }

 private:
  Window& window_;
};

}  // namespace kel
