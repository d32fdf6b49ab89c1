// A test engine drawing into a real window (Xvfb, or SDL's offscreen driver where there is no
// X server), keeping each drawn frame for the test to read.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/window.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace kel::test {

class DisplayTest : public EngineTest {
 protected:
  void OpenWindow(int width, int height) {
    const char* x = std::getenv("DISPLAY");
    if (!x || !*x) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    window = Window::Open({.width = width, .height = height, .resizable = true, .vsync = false});
    ASSERT_TRUE(window) << "no window could be opened";
    engine->AddSystem(std::make_unique<PlatformSystem>(*window));
    render = &engine->AddSystem(std::make_unique<RenderSystem>(window.get()));
    render->SetKeepLastFrame(true);
  }
  void TearDown() override {
    EngineTest::TearDown();  // the engine (and its GL objects) go before the window
    window.reset();
  }

  /// A camera clearing to black and a canvas scaled from `reference`; the canvas, for a page.
  static GameObject& CameraAndCanvas(Vector2 reference) {
    auto* c = GameObject::Create("cam")->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color::Black();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>()->referenceResolution = reference;
    return *canvas;
  }

  /// The pixel at (x, y) counted from the bottom-left, as the painter counts.
  Color PixelFromBottom(int x, int y) const {
    const Bitmap* f = render->LastFrame();
    return f->GetPixel(x, f->Height() - 1 - y);
  }

  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void PushWindowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window->Id();
    e.window.event = kind;
    Push(e);
  }
  /// A real SDL mouse button event at window point (x, y) from the top-left.
  void PushClick(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window->Id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }

  std::unique_ptr<Window> window;
  RenderSystem* render = nullptr;
};

}  // namespace kel::test
