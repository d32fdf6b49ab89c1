// Preloaded into a program under test (LD_PRELOAD), it writes the monotonic time of every
// presented frame to $PRESENT_PROBE_LOG, one per line, in seconds: frame rates of programs
// that print none, and the time from launch to the first frame. It catches both ways a frame
// is shown: SDL2's SDL_GL_SwapWindow and GLX's glXSwapBuffers.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

void Stamp() {
  static std::FILE* out = [] {
    const char* path = std::getenv("PRESENT_PROBE_LOG");
    return path ? std::fopen(path, "w") : nullptr;
  }();
  if (!out) return;
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  std::fprintf(out, "%lld.%09ld\n", static_cast<long long>(ts.tv_sec), ts.tv_nsec);
  std::fflush(out);
}

template <class Fn>
Fn Next(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void SDL_GL_SwapWindow(void* window) {
  static auto next = Next<void (*)(void*)>("SDL_GL_SwapWindow");
  next(window);
  Stamp();
}

void glXSwapBuffers(void* display, unsigned long drawable) {
  static auto next = Next<void (*)(void*, unsigned long)>("glXSwapBuffers");
  next(display, drawable);
  Stamp();
}

}
