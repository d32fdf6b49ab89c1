// The smallest honest OpenGL program: an SDL2 window with a 3.3 core context that draws one
// triangle a frame. Its peak memory is what the driver costs any such program (the game's own
// share is what it uses above this), and its first frame is the floor for the game's.
//   gl_triangle [--seconds S] [--size WxH]
// Prints frames per second and the peak resident memory.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* kVertex = R"(#version 330 core
const vec2 p[3] = vec2[3](vec2(-0.6, -0.5), vec2(0.6, -0.5), vec2(0.0, 0.6));
void main() { gl_Position = vec4(p[gl_VertexID], 0.0, 1.0); }
)";
const char* kFragment = R"(#version 330 core
out vec4 c;
void main() { c = vec4(0.95, 0.55, 0.12, 1.0); }
)";

GLuint Shader(GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 5;
  int width = 1280, height = 720;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
    if (std::strcmp(argv[i], "--size") == 0) std::sscanf(argv[i + 1], "%dx%d", &width, &height);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "gl_triangle: no video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("gl_triangle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "gl_triangle: no OpenGL 3.3 core: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);
  GLuint program = glCreateProgram();
  glAttachShader(program, Shader(GL_VERTEX_SHADER, kVertex));
  glAttachShader(program, Shader(GL_FRAGMENT_SHADER, kFragment));
  glLinkProgram(program);
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);

  using clock = std::chrono::steady_clock;
  auto start = clock::now();
  long long frames = 0;
  for (bool quit = false; !quit;) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) quit = true;
    glClearColor(0.2f, 0.3f, 0.45f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    SDL_GL_SwapWindow(window);
    ++frames;
    if (std::chrono::duration<double>(clock::now() - start).count() >= seconds) quit = true;
  }
  double elapsed = std::chrono::duration<double>(clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("gl_triangle: %dx%d, %lld frames in %.2f s: %.1f fps\n", width, height, frames, elapsed,
              static_cast<double>(frames) / elapsed);
  std::printf("peak memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
