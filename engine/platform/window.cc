// SDL2 window, OpenGL context and event translation.
#include "engine/platform/window.h"

#include <SDL2/SDL.h>

#include <unordered_map>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/screen.h"

namespace kel {
namespace {

// Returns Key::Unknown for a keycode with no mapping, which PumpEvents then drops. SDL keycodes
// follow the keyboard layout, so a letter here is the one the layout gives, not a fixed place on
// the keyboard.
Key KeyFromSdl(SDL_Keycode k) {
  // Letters, digits and F1 to F12 are mapped by offset, so the Key enum must keep each of these
  // runs unbroken and in SDL's order. For example, SDLK_c is SDLK_a + 2 and becomes Key::A + 2.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    // Android's back button arrives as SDLK_AC_BACK and acts as Escape.
    case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_CAPSLOCK: return Key::CapsLock;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_COMMA: return Key::Comma;
    case SDLK_PERIOD: return Key::Period;
    case SDLK_SLASH: return Key::Slash;
    case SDLK_SEMICOLON: return Key::Semicolon;
    case SDLK_QUOTE: return Key::Quote;
    case SDLK_MINUS: return Key::Minus;
    case SDLK_EQUALS: return Key::Equals;
    case SDLK_LEFTBRACKET: return Key::LeftBracket;
    case SDLK_RIGHTBRACKET: return Key::RightBracket;
    case SDLK_BACKSLASH: return Key::Backslash;
    case SDLK_BACKQUOTE: return Key::Backquote;
    default: return Key::Unknown;
  }
}

// Buttons are named by their place on the pad, so SDL's A becomes South. On false, `out` is left
// untouched and must not be read.
bool PadButtonFromSdl(Uint8 b, GamepadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::South; return true;
    case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::East; return true;
    case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::West; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::North; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DpadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DpadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DpadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DpadRight; return true;
    default: return false;
  }
}

// Same contract as PadButtonFromSdl: `out` is written only when the result is true.
bool PadAxisFromSdl(Uint8 a, GamepadAxis& out) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: out = GamepadAxis::LeftX; return true;
    case SDL_CONTROLLER_AXIS_LEFTY: out = GamepadAxis::LeftY; return true;
    case SDL_CONTROLLER_AXIS_RIGHTX: out = GamepadAxis::RightX; return true;
    case SDL_CONTROLLER_AXIS_RIGHTY: out = GamepadAxis::RightY; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = GamepadAxis::LeftTrigger; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = GamepadAxis::RightTrigger; return true;
    default: return false;
  }
}

// The game's mark: an orange disc with a dark ramp, 32 × 32.
SDL_Surface* MakeIcon() {
  // RGBA32 means the bytes lie in the order R, G, B, A in memory on either endianness, so the code
  // can write p[0] to p[3] directly. The caller owns the surface and must free it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto* px = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Rows are stepped by `pitch`, because SDL may pad a row beyond its 32 * 4 bytes.
      Uint8* p = px + y * s->pitch + x * 4;
      // The centre of a 32-pixel row lies between pixels 15 and 16, hence 15.5. Corner (0, 0)
      // gives 240.25 + 240.25 = 480.5, above the limit of 240.25, so it is transparent.
      float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
      bool disc = dx * dx + dy * dy < 15.5f * 15.5f;
      // The ramp covers rows 19 to 25 and narrows towards the right as y grows: row 19 needs 21 >
      // 26 - x and fills x from 7 to 25, while row 25 needs 3 > 26 - x and fills only 24 and 25.
      bool ramp = y > 18 && y < 26 && x > 6 && x < 26 && (26 - y) * 3 > (26 - x);
      p[0] = ramp ? 40 : 245;
      p[1] = ramp ? 40 : 140;
      p[2] = ramp ? 48 : 20;
      p[3] = disc ? 255 : 0;
    }
  return s;
}

// The window's first frame, plain, shown before the game has set anything up: the player sees
// the window at once. Through SDL's loader: this module draws nothing else.
void ShowFirstFrame(SDL_Window* window, Color c) {
  using ClearColor = void (*)(float, float, float, float);
  using Clear = void (*)(unsigned);
  // SDL can look up GL functions only while a context is current, so Open calls this after
  // SDL_GL_MakeCurrent.
  auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
  auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
  // Without either function the first frame is skipped; the window still opens.
  if (!clearColor || !clear) return;
  constexpr unsigned kColorBufferBit = 0x00004000;  // GL_COLOR_BUFFER_BIT
  // The clear colour is context state and stays set after this call, so later drawing must set its
  // own.
  clearColor(c.r, c.g, c.b, 1.f);
  clear(kColorBufferBit);
  SDL_GL_SwapWindow(window);
}

// What SDL, the window system and the OpenGL driver set up for the process while the window
// opens (a D-Bus connection, the driver's tables) stays until the process ends; the
// sanitizer build's leak check is told not to count it. Nothing of the game's is made then.
class LibraryAllocations {
 public:
#ifdef __SANITIZE_ADDRESS__
  // The disable and enable calls must pair up on the same thread, which the scope of a local
  // object ensures on each return path.
  LibraryAllocations() { __lsan_disable(); }
  ~LibraryAllocations() { __lsan_enable(); }
#else
  LibraryAllocations() = default;
#endif
  // A copy would run the destructor's enable a second time with no disable to match it.
  LibraryAllocations(const LibraryAllocations&) = delete;
  LibraryAllocations& operator=(const LibraryAllocations&) = delete;
};

}  // namespace

// Holds the SDL handles. It has no destructor of its own, so whoever drops one after video has
// started must call Close first.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool vsync = false;
  // The last pause state posted to the engine. It starts false, so the "shown" event of a newly
  // opened window posts nothing.
  bool paused = false;
  // Records whether the game controller subsystem started, so that Close quits it only in that
  // case.
  bool gamepadsReady = false;
  // Open pads by joystick instance id, the id that SDL's removal events carry. The map owns the
  // handles.
  std::unordered_map<SDL_JoystickID, SDL_GameController*> pads;

  // Releases in reverse order of need: pads before their subsystem, the context before its window,
  // and video last. It copes with a half-opened window, but video must have been started, since
  // SDL counts each init against a quit.
  void Close() {
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
    pads.clear();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    if (gamepadsReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Window coordinates (top-left, points) to input coordinates (bottom-left, drawable pixels,
  // at the pixel's centre).
  Vector2 ToInput(int x, int y) const {
    int ww, wh, dw, dh;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // The ratio of pixels to points is 1 on an ordinary display and 2 on a typical high-density
    // one. A zero window size falls back to 1 instead of dividing by zero.
    float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.f;
    float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.f;
    // With a 100x50 window and a 200x100 drawable, the top-left point (0, 0) becomes (1, 99) and
    // the bottom-left point (0, 49) becomes (1, 1).
    return {(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(wh - y) - 0.5f) * sy};
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Destroys the GL context too, so GL objects made in it must be released before the window goes.
Window::~Window() { impl_->Close(); }

std::unique_ptr<Window> Window::Open(const WindowDef& def) {
  [[maybe_unused]] LibraryAllocations libraries;
  // Failing here returns without Close, as there is no video subsystem to quit yet.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("WINDOW: No display for a window: ") + SDL_GetError());
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::string title = def.title.empty() ? Application::ProductName() : def.title;
  // Sizes below 1 are raised to 1, so a zero or negative definition still asks for a valid window.
  impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(def.width, 1),
                                  std::max(def.height, 1), flags);
  if (!impl->window) {
    Log::Error(std::string("WINDOW: The window cannot be opened: ") + SDL_GetError());
    // Close must be called by hand on each failure after this point; dropping `impl` alone would
    // leave video running.
    impl->Close();
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    Log::Error(std::string("WINDOW: OpenGL 3.3 core is not available: ") + SDL_GetError());
    impl->Close();
    return nullptr;
  }
  // The swap interval and the first frame below both act on the current context.
  SDL_GL_MakeCurrent(impl->window, impl->context);
  // `vsync` records what the driver accepted, not what was asked: a refused interval leaves it
  // false.
  impl->vsync = def.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!def.vsync) SDL_GL_SetSwapInterval(0);
  ShowFirstFrame(impl->window, def.firstFrame);
  // The icon is optional. SDL keeps its own copy, so the surface can be freed straight after.
  if (SDL_Surface* icon = MakeIcon()) {
    SDL_SetWindowIcon(impl->window, icon);
    SDL_FreeSurface(icon);
  }
  // A failure here is not fatal: the window works on without gamepads.
  impl->gamepadsReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(impl->window, &dw, &dh);
  // Gives the UI a size in drawable pixels before the first PollEvents.
  Screen::SetSize(dw, dh);
  Log::Info(std::string("WINDOW: ") + std::to_string(def.width) + "x" + std::to_string(def.height) + " on the '" +
            SDL_GetCurrentVideoDriver() + "' video driver");
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

int Window::Width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  // A minimised window reports 0, which PlatformSystem::PollEvents takes as the sign to keep the
  // last screen size.
  return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_MINIMIZED) ? 0 : w;
}

int Window::Height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_MINIMIZED) ? 0 : h;
}

void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

void Window::SetFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::IsFullscreen() const {
  // SDL's desktop full screen value includes the plain full screen bit, so either mode counts.
  return (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::SetSize(int width, int height) { SDL_SetWindowSize(impl_->window, std::max(width, 1), std::max(height, 1)); }

Window::Placement Window::GetPlacement() const {
  Placement p;
  SDL_GetWindowPosition(impl_->window, &p.x, &p.y);
  SDL_GetWindowSize(impl_->window, &p.width, &p.height);
  return p;
}

void Window::SetPlacement(const Placement& p) {
  // The size goes first, so that centring below works with the new size.
  SDL_SetWindowSize(impl_->window, std::max(p.width, 1), std::max(p.height, 1));
  // A place on a display that is no longer there (or barely on one) centres the window instead.
  constexpr int kVisible = 64;
  const SDL_Rect wanted{p.x, p.y, std::max(p.width, 1), std::max(p.height, 1)};
  bool seen = false;
  for (int i = 0; i < SDL_GetNumVideoDisplays() && !seen; ++i) {
    SDL_Rect bounds{}, overlap{};
    // At least 64x64 must show on a single display, or the whole side when the window is smaller.
    // On one 1920-wide display, a 1280-wide window at x = 1800 shows 120 and stays, while at x =
    // 1900 it shows 20 and is centred.
    seen = SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&wanted, &bounds, &overlap) &&
           overlap.w >= std::min(kVisible, wanted.w) && overlap.h >= std::min(kVisible, wanted.h);
  }
  if (seen) SDL_SetWindowPosition(impl_->window, p.x, p.y);
  else SDL_SetWindowPosition(impl_->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool Window::VsyncActive() const { return impl_->vsync; }

void Window::SetVsync(bool vsync) {
  impl_->vsync = vsync && SDL_GL_SetSwapInterval(1) == 0;
  // Also reached when the driver refuses vsync, so the interval then goes to 0.
  if (!impl_->vsync) SDL_GL_SetSwapInterval(0);
}

Window::Placement Window::DesktopArea() const {
  SDL_Rect r{};
  int display = SDL_GetWindowDisplayIndex(impl_->window);
  // An empty Placement, all zeros, stands for "unknown".
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &r) != 0) return {};
  return {r.x, r.y, r.w, r.h};
}

std::uint32_t Window::Id() const { return SDL_GetWindowID(impl_->window); }

void Window::PumpEvents(Engine& engine) {
  Impl& s = *impl_;
  InputState& input = engine.Input();
  const Uint32 id = SDL_GetWindowID(s.window);
  auto pause = [&](bool paused) {
    if (s.paused == paused) return;
    s.paused = paused;
    engine.PostApplicationPause(paused);
  };
  // SDL reports focus only when it changes; pause is deduplicated here because one minimise
  // brings both "minimised" and "hidden".
  auto focus = [&](bool focused) { engine.PostApplicationFocus(focused); };
  SDL_Event e;
  // Drains the queue in arrival order, so input reaches the engine in the order it happened.
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: engine.PostQuit(); break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID != id) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN: pause(true); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED: pause(false); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: focus(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: focus(false); break;
          // SDL normally follows the closing of the last window with SDL_QUIT, so one click can
          // post quit twice.
          case SDL_WINDOWEVENT_CLOSE: engine.PostQuit(); break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        // Repeats are excluded, or holding F11 would keep flipping the mode. The key still goes on
        // to the input queue below.
        if (down && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!IsFullscreen());
        // The game sees one press and one release, however long the key is held.
        if (e.key.repeat) break;
        Key k = KeyFromSdl(e.key.keysym.sym);
        if (k != Key::Unknown) input.QueueKey(k, down);
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.windowID == id) input.QueueMouseMove(s.ToInput(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.windowID != id) break;
        // Renumbers the buttons: SDL counts left, middle, right as 1, 2, 3, while the input side
        // gets left 0, right 1, middle 2. Others give -1 and are dropped.
        int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                     : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        if (button < 0) break;
        // The position is queued before the button, so the press or release lands where it
        // happened even if no motion event came first.
        input.QueueMouseMove(s.ToInput(e.button.x, e.button.y));
        input.QueueMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // In an "added" event `which` is a device index, but in a "removed" one it is an instance
        // id. The pad is therefore stored under the instance id asked from SDL.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          s.pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
          Log::Info(std::string("WINDOW: Gamepad connected: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = s.pads.find(e.cdevice.which); it != s.pads.end()) {
          SDL_GameControllerClose(it->second);
          s.pads.erase(it);
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        GamepadButton b;
        // No pad id is passed on, so all connected pads feed the same buttons and axes.
        if (PadButtonFromSdl(e.cbutton.button, b)) input.QueueGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        GamepadAxis a;
        // Scales to about -1 to 1: 32767 gives exactly 1, and the lowest value, -32768, falls just
        // below -1.
        if (PadAxisFromSdl(e.caxis.axis, a)) input.QueueGamepadAxis(a, static_cast<float>(e.caxis.value) / 32767.f);
        break;
      }
      default: break;
    }
  }
}

void PlatformSystem::PollEvents(const FrameTime&) {
  // Events are pumped first, so a resize among them is already in the size read below.
  window_.PumpEvents(Engine::Current());
  // The UI lays out against the drawable's size; a minimised window keeps the last one.
  if (window_.Width() > 0 && window_.Height() > 0) Screen::SetSize(window_.Width(), window_.Height());
}

}  // namespace kel
