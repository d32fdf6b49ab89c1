// The OpenGL 3.3 core renderer. Meshes sharing a mesh and texture are drawn as one instanced
// call; one directional light casts hard shadows through a depth map fitted around the view;
// the sky is a gradient; the painter's batches go on top. Written for Mesa's software
// rasteriser as much as for GPUs: few state changes, no anisotropic filtering.
#include "engine/render/gl_renderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <sched.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/coarse_pieces.h"
#include "engine/render/font.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/mipmaps.h"
#include "engine/render/shadow_square.h"

namespace kel {
namespace {

constexpr int kInstanceFloats = 28;  // mat4, colour, uv placement, flags
constexpr long long kEvictAfterFrames = 300;
// A caster that has kept its place this many frames joins the cached shadow map; the others
// are drawn over a copy of it every frame.
constexpr int kAtRestFrames = 10;
// Built-in round meshes smaller than these on screen (radius, pixels) are drawn with fewer
// sides (a cylinder's 12 as 6 or 8, a sphere's as 8 or 10): the outline moves by at most about
// a pixel, which does not show; the saved triangles do.
constexpr float kLowDetailPixels = 10.f, kMidDetailPixels = 17.f;
// Meshes this large (bounding radius, metres) are the ground and its like: drawn first and
// handed to the rasteriser at once, so it fills the screen while the many small meshes are
// still being set up.
constexpr float kGroundRadius = 50.f;
// A mesh of at least this many triangles (a level's merged dressing) is kept in clusters of
// at most kClusterTriangles nearby ones, each culled on its own: the vertex work of what is
// out of view is not done.
constexpr std::size_t kClusterMinTriangles = 256;
constexpr std::size_t kClusterTriangles = 128;
// A cluster whose largest piece (a flower, a post: triangles joined at their corners) is
// smaller than this on screen (radius, pixels) is not drawn: it would cover a pixel or two.
constexpr float kDetailPixels = 1.f;
// A cluster is drawn by its coarse copy (see PieceCoarsener: each piece's corners merged within
// halves of its size; a third to a half of the triangles) where that moves no corner by more
// than this on screen (pixels): a far flower bed, a far tree's crown. A coarse copy keeping
// more than kCoarseAtMost of the triangles (boxes, panes) is not made.
constexpr float kCoarsePixels = 2.f;
constexpr float kCoarseAtMost = 0.8f;
constexpr GLuint kCoarseMark = 1u << 31;  // a coarse range's start while the clusters are made
// Under a sky, the haze begins at this share of the draw distance and hides all at its end.
constexpr float kFogStart = 0.5f;
// On a software rasteriser of two threads or fewer a pass is handed to the rasteriser every
// this many triangles, and the batch before waited for (see PaceBins).
constexpr int kBatchTriangles = 4000;
// A mesh changed again within this many frames of its last change is not clustered.
constexpr long long kChangedWithinFrames = 60;
// This many frames after the last upload or program link, the heap's free pages go back to
// the system (see TrimWhenSettled).
constexpr long long kSettledFrames = 30;

// Logs a shader's or program's failure with its info log; true when it succeeded.
template <class GetIv, class GetLog>
bool Succeeded(GLuint object, GLenum status, GetIv getIv, GetLog getLog, const std::string& what) {
  GLint ok = 0;
  getIv(object, status, &ok);
  if (ok) return true;
  char info[2048];
  getLog(object, sizeof info, nullptr, info);
  Log::Error("RENDER: " + what + info);
  return false;
}

GLuint Compile(GLenum type, const char* source, const char* name) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  if (!Succeeded(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog,
                 std::string("Shader '") + name + "' does not compile: ")) {
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const char* vs, const char* fs, const char* name) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, name), f = Compile(GL_FRAGMENT_SHADER, fs, name);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  if (!Succeeded(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog,
                 std::string("Program '") + name + "' does not link: ")) {
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// The driver's binary of a linked program, and the program deleted: a few kilobytes where the
// linked program holds most of a megabyte. False, the program kept, when there is no binary.
bool ToBinary(GLuint& program, std::vector<std::uint8_t>& binary, GLenum& format) {
  GLint formats = 0, length = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  if (formats > 0 && program) glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return false;
  binary.resize(static_cast<std::size_t>(length));
  glGetProgramBinary(program, length, nullptr, &format, binary.data());
  glDeleteProgram(program);
  program = 0;
  return true;
}

// The program again from its binary (which goes); 0 when the driver refuses it.
GLuint FromBinary(std::vector<std::uint8_t>& binary, GLenum format) {
  GLuint program = glCreateProgram();
  glProgramBinary(program, format, binary.data(), static_cast<GLsizei>(binary.size()));
  std::vector<std::uint8_t>().swap(binary);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  glDeleteProgram(program);
  return 0;
}

struct Plane {
  float a, b, c, d;
};

// The six planes of a view-projection's frustum, pointing inward, of unit normals.
std::array<Plane, 6> FrustumPlanes(const Matrix4& vp) {
  auto row = [&](int r) { return std::array<float, 4>{vp.m[r], vp.m[4 + r], vp.m[8 + r], vp.m[12 + r]}; };
  auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  std::array<Plane, 6> planes;
  auto make = [](const std::array<float, 4>& a, const std::array<float, 4>& b, float sign) {
    return Plane{a[0] + sign * b[0], a[1] + sign * b[1], a[2] + sign * b[2], a[3] + sign * b[3]};
  };
  planes[0] = make(r3, r0, 1);
  planes[1] = make(r3, r0, -1);
  planes[2] = make(r3, r1, 1);
  planes[3] = make(r3, r1, -1);
  planes[4] = make(r3, r2, 1);
  planes[5] = make(r3, r2, -1);
  for (Plane& p : planes) {
    float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
    if (len > 0) p = {p.a / len, p.b / len, p.c / len, p.d / len};
  }
  return planes;
}

bool SphereVisible(const std::array<Plane, 6>& planes, Vector3 c, float radius) {
  for (const Plane& p : planes)
    if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -radius) return false;
  return true;
}

// A run of a mesh's index buffer holding nearby triangles, and the sphere around them (in
// the mesh's space).
struct Cluster {
  Vector3 centre;
  float radius;
  float pieceRadius;  // of its largest piece
  GLuint first;       // index of its first index
  GLsizei count;
  // Its coarse copy (see PieceCoarsener), after all the clusters' own triangles; the same
  // range when that would save little.
  GLuint coarseFirst;
  GLsizei coarseCount;
  float coarseError;  // how far its corners move in the coarse copy, at most
};

// Orders `indices` (whole triangles) into clusters of nearby triangles, split in halves along
// the longest side of their centres' box until small; clusters that follow one another lie
// close, so the visible ones form few runs; their coarse copies follow them. Leaves `clusters`
// empty for a small mesh. Returns how many indices the whole mesh takes (not the copies).
std::size_t MakeClusters(const std::vector<Vector3>& vertices, std::vector<std::uint32_t>& indices, std::vector<Cluster>& clusters) {
  clusters.clear();
  const std::size_t tris = indices.size() / 3;
  if (tris < kClusterMinTriangles) return indices.size();
  std::vector<Vector3> centres(tris);
  for (std::size_t t = 0; t < tris; ++t)
    centres[t] = (vertices[indices[t * 3]] + vertices[indices[t * 3 + 1]] + vertices[indices[t * 3 + 2]]) * (1.f / 3.f);
  std::vector<std::uint32_t> order(tris);
  for (std::size_t t = 0; t < tris; ++t) order[t] = static_cast<std::uint32_t>(t);
  PieceCoarsener pieces(vertices, indices);
  std::vector<std::uint32_t> sorted, coarse;
  sorted.reserve(indices.size());
  auto leaf = [&](std::size_t begin, std::size_t end) {
    Vector3 lo = vertices[indices[order[begin] * 3]], hi = lo;
    const auto first = static_cast<GLuint>(sorted.size());
    const auto coarseFirst = static_cast<GLuint>(coarse.size());
    float piece = 0, moved = 0;
    for (std::size_t i = begin; i < end; ++i) {
      piece = std::max(piece, pieces.PieceRadius(order[i]));
      moved = std::max(moved, pieces.AddCoarse(order[i], coarse));
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t v = indices[order[i] * 3 + static_cast<std::size_t>(k)];
        const Vector3 p = vertices[v];
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        sorted.push_back(v);
      }
    }
    const auto count = static_cast<GLsizei>(sorted.size() - first), coarseCount = static_cast<GLsizei>(coarse.size() - coarseFirst);
    Cluster c{(lo + hi) * 0.5f, (hi - lo).Magnitude() * 0.5f, piece, first, count, coarseFirst | kCoarseMark, coarseCount, moved};
    if (static_cast<float>(coarseCount) > kCoarseAtMost * static_cast<float>(count)) {  // not worth its own range
      coarse.resize(coarseFirst);
      c.coarseFirst = first;
      c.coarseCount = count;
      c.coarseError = 0;
    }
    clusters.push_back(c);
  };
  auto split = [&](auto&& self, std::size_t begin, std::size_t end) -> void {
    Vector3 lo = centres[order[begin]], hi = lo;
    for (std::size_t i = begin; i < end; ++i) {
      const Vector3 c = centres[order[i]];
      lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
      hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    const Vector3 size = hi - lo;
    if (end - begin <= kClusterTriangles || std::max({size.x, size.y, size.z}) <= 0) {
      leaf(begin, end);
      return;
    }
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
    auto coord = [&](std::uint32_t t) { return axis == 0 ? centres[t].x : axis == 1 ? centres[t].y : centres[t].z; };
    const std::size_t mid = begin + (end - begin) / 2;
    std::nth_element(order.begin() + static_cast<std::ptrdiff_t>(begin), order.begin() + static_cast<std::ptrdiff_t>(mid),
                     order.begin() + static_cast<std::ptrdiff_t>(end), [&](std::uint32_t a, std::uint32_t b) { return coord(a) < coord(b); });
    self(self, begin, mid);
    self(self, mid, end);
  };
  split(split, 0, tris);
  // The coarse copies follow the clusters' own triangles.
  const auto near = static_cast<GLuint>(sorted.size());
  for (Cluster& c : clusters)
    if (c.coarseFirst & kCoarseMark) c.coarseFirst = (c.coarseFirst & ~kCoarseMark) + near;
  sorted.insert(sorted.end(), coarse.begin(), coarse.end());
  indices.swap(sorted);
  return near;
}

Matrix4 Ortho(float l, float r, float b, float t, float n, float f) {
  Matrix4 m;
  m.m[0] = 2 / (r - l);
  m.m[5] = 2 / (t - b);
  m.m[10] = 2 / (f - n);
  m.m[12] = -(r + l) / (r - l);
  m.m[13] = -(t + b) / (t - b);
  m.m[14] = -(f + n) / (f - n);
  return m;
}

// The clip-space transform that stretches `rect` of a `size`-texel square view over the whole
// view: applied after a view-projection, its frustum is the rect's.
Matrix4 RectOfClip(const TexelRect& rect, int size) {
  auto clip = [&](int texel) { return 2.f * static_cast<float>(texel) / static_cast<float>(size) - 1.f; };
  const float x0 = clip(rect.x0), x1 = clip(rect.x1), y0 = clip(rect.y0), y1 = clip(rect.y1);
  Matrix4 m;
  m.m[0] = 2 / (x1 - x0);
  m.m[5] = 2 / (y1 - y0);
  m.m[12] = -(x1 + x0) / (x1 - x0);
  m.m[13] = -(y1 + y0) / (y1 - y0);
  return m;
}

// How far a point within `radius` of the model origin moves between the two placements, at
// most (an upper bound).
float Displacement(const Matrix4& a, const Matrix4& b, float radius) {
  float linear = 0, offset = 0;
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) linear = std::max(linear, std::fabs(a.m[col * 4 + row] - b.m[col * 4 + row]));
  for (int row = 0; row < 3; ++row) offset = std::max(offset, std::fabs(a.m[12 + row] - b.m[12 + row]));
  return std::sqrt(3.f) * (offset + 3.f * linear * radius);
}

float MaxScale(const Matrix4& m) {
  auto len2 = [&](int c) { return m.m[c * 4] * m.m[c * 4] + m.m[c * 4 + 1] * m.m[c * 4 + 1] + m.m[c * 4 + 2] * m.m[c * 4 + 2]; };
  return std::sqrt(std::max({len2(0), len2(1), len2(2)}));
}

// Inverse of a general 4×4 (column-major), for the sky's view rays.
Matrix4 Inverse(const Matrix4& a) {
  const float* m = a.m;
  float inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  Matrix4 out;
  if (std::fabs(det) < 1e-20f) return out;
  for (int i = 0; i < 16; ++i) out.m[i] = inv[i] / det;
  return out;
}

}  // namespace

struct GlRenderer::Impl {
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    bool shortIndices = false;  // GL_UNSIGNED_SHORT, else GL_UNSIGNED_INT
    GLenum IndexType() const { return shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT; }
    std::size_t IndexBytes() const { return shortIndices ? 2 : 4; }
    std::vector<Cluster> clusters;  // empty: drawn whole
    std::uint32_t version = ~0u;
    long long lastUsed = 0;
    long long uploaded = 0;  // the frame
    // Set for a draw-only mesh, whose arrays went after upload: this copy is the only one, so it
    // stays until the mesh is gone rather than until it has not been drawn for a while.
    bool drawOnly = false;
    std::weak_ptr<const void> owner;
  };
  struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    long long lastUsed = 0;
    bool mipped = false;  // has its smaller levels (a page's pictures, drawn at their size, do not)
  };
  struct Sphere {
    Vector3 centre;
    float radius = 0;
  };
  struct Caster {
    Matrix4 model;
    const Mesh* mesh = nullptr;
    std::uint32_t meshVersion = 0;
    int stillFrames = 0;
    long long seen = 0;
    Sphere drawn;  // its bounds where the cached map last had it
  };
  struct ShadowMap {
    GLuint fbo = 0, tex = 0;
  };
  // What the shadow map covers: a square of the light's view, `half` metres either side of its
  // centre (in whole texels of `texel` metres), and a depth range centred on `depth`.
  struct ShadowSquare {
    Matrix4 lightView, viewProj;
    float texel = 0, half = 0, depth = 0;
    long long x = 0, y = 0;
  };
  // A mesh program variant, compiled the first time a frame needs it.
  struct MeshProgram {
    GLuint id = 0;
    bool tried = false;
    // Linked while the compiler was at hand but not needed yet: the driver's binary of it,
    // loaded when first used (no compiler, so none of its built-ins made again).
    std::vector<std::uint8_t> binary;
    GLenum binaryFormat = 0;
    bool located = false;  // its uniforms' locations are read
    GLint viewProj = -1, shadowVP = -1, normalBias = -1, lightDir = -1, lightColor = -1, ambient = -1, shadowStrength = -1;
    GLint instance = -1;  // a single copy's placement (the SINGLE variants)
    GLint fogPlane = -1, fogColor = -1;
    long long uniformsOfPass = -1;  // the camera pass whose values it holds
    long long lastUsed = 0;         // the frame
  };
  // What a camera pass gives every mesh program.
  struct PassUniforms {
    Matrix4 viewProj, shadowVP;
    Vector3 lightDir, lightColor, ambient;
    std::array<float, 4> fogPlane{0, 0, 0, -1};  // none
    Color fogColor;
    float normalBias = 0, shadowStrength = 0;
    bool shadowed = false;
  };
  // The visible items of one camera, binned.
  struct Bins {
    std::vector<std::uint32_t> ground, opaque, blended;
  };
  // Where the world is drawn: the window, or a smaller target scaled up onto it.
  struct WorldTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };

  RenderQuality quality;
  int shadowSize = 1024;
  bool groundFirst = true;  // see ChooseDrawOrder
  bool paceBins = false;     // see PaceBins and ChooseDrawOrder
  int binned = 0;            // triangles drawn since the last batch was handed over
  GLsync batchDone = nullptr;  // signalled when the batch handed over last is drawn
  bool copyImage = false;   // glCopyImageSubData is there (OpenGL 4.3 or ARB_copy_image)
  MeshProgram meshPrograms[8];  // by MeshVariant
  GLuint shadowProgram = 0, uiProgram = 0, uiFlatProgram = 0, uiGlowProgram = 0;
  bool shadowProgramTried = false;
  // The shadow program's binary while shadows have been off a while (see Evict).
  std::vector<std::uint8_t> shadowBinary;
  GLenum shadowBinaryFormat = 0;
  // A program was linked since the shader compiler last let go of its memory (see
  // ReleaseCompiler).
  bool compilerHeld = false;
  std::size_t preparedItems = ~std::size_t{0};  // the frame PrepareWorldPrograms last looked over
  std::vector<std::pair<const Mesh*, const Texture*>> kinds;  // its working list
  bool preparedShadows = false;
  long long lastUpload = -1;  // the frame of the last mesh or texture upload or link; -1 once trimmed
  long long shadowsDrawn = 0;  // the frame the shadow maps were last drawn or read
  GLint shadowViewProj = -1, uiFlatDepth = -1;
  GLint uiScreen = -1, uiTex = -1, uiFlatScreen = -1, uiGlowScreen = -1, uiGlowBackdrop = -1;
  GLuint skyVao = 0, skyVbo = 0, instanceVbo = 0, uiVao = 0, uiVbo = 0;
  std::vector<float> skyVertices;  // this frame's sky grid: position (x, y), colour (r, g, b, a)
  std::vector<Vector3> skyCorners;
  // Shadows: `still` holds the casters at rest and is drawn again only where they, the light or
  // the covered square change; `live` is a copy of it with this frame's moving casters added,
  // brought up to date where it differs (`liveDiffers`, or everywhere when `liveStale`). Both
  // are made when first needed, at the size the quality asks for.
  ShadowMap still, live;
  bool liveStale = true;
  std::vector<TexelRect> liveDiffers;
  bool shadowMapFailed = false;
  float shadowTexel = 0;  // metres per shadow-map texel this frame
  bool stillValid = false;
  ShadowSquare stillSquare;  // what `still` covers
  std::vector<std::uint64_t> stillKeys, stillKeysNow, stillGone;  // sorted
  std::vector<std::uint32_t> added, inRect;
  std::vector<TexelRect> redraw;  // of `still`, this frame
  std::vector<Sphere> spheres;    // by item, this frame's casters' bounds
  std::unordered_map<std::uint64_t, Caster> casters;
  std::vector<std::uint32_t> moving;
  // Fewer-sided stand-ins for the built-in round meshes (the least for the smallest on
  // screen), and the mesh each item is drawn with this frame.
  struct Detail {
    std::shared_ptr<const Mesh> low, mid;
  };
  std::unordered_map<const Mesh*, Detail> lowDetail;
  std::vector<const Mesh*> drawnMesh;
  WorldTarget world;
  int worldWidth = 0, worldHeight = 0;  // this frame's
  long long pass = 0;
  PassUniforms passUniforms;
  Bins bins;
  GLuint whiteTex = 0, atlasTex = 0;
  GLuint repeatSampler = 0, clampSampler = 0;  // meshes tile their textures; the UI does not
  std::uint64_t nextTextureKey = 1;
  std::uint64_t textureUploads = 0;
  std::uint32_t atlasVersion = 0;
  int atlasRows = 0;  // of the font atlas's copy
  std::size_t instanceCapacity = 0, uiCapacity = 0;
  std::unordered_map<std::uint64_t, GpuMesh> meshes;
  std::unordered_map<std::uint64_t, GpuTexture> textures;
  long long frame = 0;
  std::vector<float> instances;
  std::vector<std::size_t> groupEnds;  // DrawGroups' runs of one mesh and texture
  std::vector<std::uint32_t> sorted;    // OrderBySharing's working list
  std::vector<std::uint32_t> order;
  // The pass being drawn, for culling a clustered mesh's parts: its frustum, and for a
  // camera, where it stands and how far it sees.
  std::array<Plane, 6> passPlanes{};
  bool passIsCamera = false;
  Vector3 passPosition, passForward;
  float passPixelsAtOne = 0;  // pixels per metre at unit distance

  GpuMesh& MeshFor(const Mesh& m);
  // The GL copy of `t`, made or refreshed; with `mips` false (the page's pictures) its first
  // level only, until a mesh asks for the rest.
  GLuint TextureFor(const Texture* t, bool mips = true);
  GLuint AtlasFor(Font& font);
  bool MakeShadowMap(ShadowMap& map);
  void DropShadowMaps();
  GLuint DrawShadows(const FrameData& f, const ShadowSquare& square, RenderStats& stats);
  // Copies texels `from` of one map to `to` of another (the same size).
  void CopyTexels(const ShadowMap& src, const ShadowMap& dst, const TexelRect& from, const TexelRect& to);
  // Where a bounding sphere lies on the map drawn with `vp`.
  TexelRect Footprint(const Matrix4& vp, const Sphere& s) const;
  // The variants: textured or plain, shadowed or not, one copy (placed by uniforms) or
  // instanced.
  static int MeshVariant(bool textured, bool shadowed, bool single) { return (textured ? 1 : 0) | (shadowed ? 2 : 0) | (single ? 4 : 0); }
  MeshProgram* UseMeshProgram(bool textured, bool shadowed, bool single);
  // Trades a linked mesh program for the driver's binary of it (a few kilobytes where the
  // linked program holds most of a megabyte), loaded again when next used; false, the program
  // kept, when the driver gives no binary.
  bool KeepAsBinary(MeshProgram& m);
  // Compile on first use (false, logged once, when they do not); leave the program in use.
  bool UseShadowProgram();
  // Links, before a frame of the world draws anything, the programs it will use that are not
  // linked yet, and lets the compiler go: its memory is not held while the frame's work is.
  void PrepareWorldPrograms(const FrameData& f);
  // The GLSL compiler keeps its built-in functions (megabytes) from the first link on; once
  // the programs in sight are linked it lets them go, making them again if ever needed.
  void ReleaseCompiler();
  void ChooseDrawOrder();
  void BindWorldTarget(int width, int height);
  // The frame's phases, in order.
  void ClearWindow(const FrameData& f);
  GLuint UpdateShadows(const FrameData& f, RenderStats& stats);
  void ClearView(const FrameData& f, const CameraView& cam);
  void CullAndBin(const FrameData& f, const CameraView& cam, const Matrix4& vp);
  void OrderBySharing(const FrameData& f, std::vector<std::uint32_t>& list);
  void SetPassUniforms(const FrameData& f, const CameraView& cam, const Matrix4& vp, GLuint shadowTex);
  void DrawOpaque(const FrameData& f, RenderStats& stats);
  void DrawSky(const FrameData& f, const CameraView& cam, const Matrix4& vp, RenderStats& stats);
  void DrawBlended(const FrameData& f, RenderStats& stats);
  void ShowWorld(const FrameData& f);
  // Draws `list` into `map`, within `rect` of it (all of it when empty), cleared first if asked.
  void DrawCasters(const FrameData& f, const ShadowMap& map, const Matrix4& vp, std::vector<std::uint32_t>& list, bool clear,
                   RenderStats& stats, const TexelRect& rect = {});
  void Evict();
  // Loading (uploads, links, pictures painted for them) leaves the heap with holes of freed
  // memory that stay resident; a while after the last upload they are handed back, so the
  // next scene's or page's loading starts from what is in use rather than from the last peak.
  void TrimWhenSettled();
  // A software rasteriser keeps every triangle of a pass, set up and sorted into the screen's
  // tiles, until the pass is handed over (a flush or the frame's end): megabytes for a busy
  // view. Handed over every kBatchTriangles, with the batch before waited for, it holds at
  // most two batches. Only on two threads or fewer: there the rasteriser's threads are the
  // frame's limit anyway and the wait costs no frames; on more, the main thread is, and
  // waiting for them would cost a tenth of the frame rate.
  void PaceBins(int triangles, RenderStats& stats);
  void EndBatches();
  void PointInstances(std::size_t firstInstance);
  ShadowSquare FitShadowSquare(const FrameData& f) const;
  void DrawGroups(const std::vector<MeshItem>& items, const std::vector<std::uint32_t>& list, bool depthOnly, RenderStats& stats);
  void DrawClusters(const GpuMesh& g, const Matrix4& model, RenderStats& stats);
  const Mesh* MeshOf(const std::vector<MeshItem>& items, std::uint32_t i, bool depthOnly) const {
    return depthOnly ? items[i].mesh : drawnMesh[i];
  }
  void DrawUi(const FrameData& f, RenderStats& stats);
};

GlRenderer::GlRenderer(const RenderQuality& quality) : impl_(std::make_unique<Impl>()) { SetQuality(quality); }

void GlRenderer::SetQuality(const RenderQuality& quality) {
  Impl& s = *impl_;
  int size = std::clamp(quality.shadowResolution, 256, 4096);
  if (size != s.shadowSize || !quality.shadows) s.DropShadowMaps();
  s.quality = quality;
  s.quality.renderScale = std::clamp(quality.renderScale, 0.25f, 1.f);
  s.shadowSize = size;
}

GlRenderer::~GlRenderer() {
  Impl& s = *impl_;
  for (auto& [id, m] : s.meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : s.textures) glDeleteTextures(1, &t.id);
  s.DropShadowMaps();
  GLuint tex[] = {s.whiteTex, s.atlasTex, s.world.color};
  glDeleteTextures(3, tex);
  glDeleteRenderbuffers(1, &s.world.depth);
  glDeleteFramebuffers(1, &s.world.fbo);
  GLuint samplers[] = {s.repeatSampler, s.clampSampler};
  glDeleteSamplers(2, samplers);
  GLuint buffers[] = {s.instanceVbo, s.uiVbo, s.skyVbo};
  glDeleteBuffers(3, buffers);
  GLuint vaos[] = {s.skyVao, s.uiVao};
  glDeleteVertexArrays(2, vaos);
  s.EndBatches();
  for (const auto& m : s.meshPrograms)
    if (m.id) glDeleteProgram(m.id);
  for (GLuint p : {s.shadowProgram, s.uiProgram, s.uiFlatProgram, s.uiGlowProgram})
    if (p) glDeleteProgram(p);
}

bool GlRenderer::Init() {
  Impl& s = *impl_;
  // The mesh, shadow and sky programs are compiled when a frame first needs them: a page of
  // UI (the splash) needs none of them.
  s.uiProgram = Link(shaders::kUiVertex, shaders::kUiFragment, "ui");
  s.uiFlatProgram = Link(shaders::kUiVertex, shaders::kUiFlatFragment, "ui flat");
  // Linked with the others while the compiler is loaded: a page showing a glow mid-run links nothing.
  s.uiGlowProgram = Link(shaders::kUiVertex, shaders::kUiGlowFragment, "ui glow");
  if (!s.uiProgram || !s.uiFlatProgram || !s.uiGlowProgram) return false;
  glReleaseShaderCompiler();

  s.uiScreen = glGetUniformLocation(s.uiProgram, "uScreen");
  s.uiTex = glGetUniformLocation(s.uiProgram, "uTex");
  s.uiFlatScreen = glGetUniformLocation(s.uiFlatProgram, "uScreen");
  s.uiFlatDepth = glGetUniformLocation(s.uiFlatProgram, "uDepth");
  s.uiGlowScreen = glGetUniformLocation(s.uiGlowProgram, "uScreen");
  s.uiGlowBackdrop = glGetUniformLocation(s.uiGlowProgram, "uBackdrop");

  glUseProgram(s.uiProgram);
  glUniform1i(s.uiTex, 0);

  // The sky is drawn by the flat page program, from a grid of coloured corners.
  glGenVertexArrays(1, &s.skyVao);
  glGenBuffers(1, &s.skyVbo);
  glBindVertexArray(s.skyVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.skyVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
  glBindVertexArray(0);
  glGenBuffers(1, &s.instanceVbo);

  glGenVertexArrays(1, &s.uiVao);
  glGenBuffers(1, &s.uiVbo);
  glBindVertexArray(s.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
  const GLsizei uiStride = sizeof(Painter::Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(8));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, uiStride, reinterpret_cast<void*>(16));
  glBindVertexArray(0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &s.whiteTex);
  glBindTexture(GL_TEXTURE_2D, s.whiteTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  s.lowDetail[Mesh::Cylinder().get()] = {Mesh::MakeCylinder(6), Mesh::MakeCylinder(8)};
  s.lowDetail[Mesh::Sphere().get()] = {Mesh::MakeSphere(8, 4), Mesh::MakeSphere(10, 6)};
  s.lowDetail[Mesh::Capsule().get()] = {Mesh::MakeCapsule(0.5f, 2.f, 8, 4), Mesh::MakeCapsule(0.5f, 2.f, 10, 6)};

  // Bilinear texels from the nearest mip level: cheap on software rasterisers. Never
  // anisotropic: Mesa's software path slows to a crawl with it.
  glGenSamplers(1, &s.repeatSampler);
  glGenSamplers(1, &s.clampSampler);
  for (GLuint smp : {s.repeatSampler, s.clampSampler}) {
    GLint wrap = smp == s.repeatSampler ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(smp, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(smp, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(smp, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(smp, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }

  glFrontFace(GL_CW);  // meshes are wound clockwise as seen from the side they face
  glCullFace(GL_BACK);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  s.ChooseDrawOrder();
  GLint major = 0, minor = 0, extensions = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
  s.copyImage = major > 4 || (major == 4 && minor >= 3);
  for (GLint i = 0; i < extensions && !s.copyImage; ++i)
    s.copyImage = std::strcmp(reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i))), "GL_ARB_copy_image") == 0;
  return glGetError() == GL_NO_ERROR;
}

// Software rasterisers on many threads shade the big ground while the main thread still
// sets up the small meshes, so the ground goes first and is handed over at once. On a few
// threads that overlap is small and the ground is better drawn last, behind what already
// covers it. Graphics hardware rejects hidden pixels early: there too the ground goes last.
// On two threads or fewer a pass is also handed over in batches (see PaceBins).
void GlRenderer::Impl::ChooseDrawOrder() {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::string name = renderer ? renderer : "";
  bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
  int threads = 0;
  if (const char* env = std::getenv("LP_NUM_THREADS")) threads = std::atoi(env);
  if (threads <= 0) {
    cpu_set_t cpus;
    threads = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
  }
  groundFirst = software && threads > 4;
  paceBins = software && threads <= 2;
}

void GlRenderer::Impl::PaceBins(int triangles, RenderStats& stats) {
  if (!paceBins || (binned += triangles) < kBatchTriangles) return;
  binned = 0;
  ++stats.handovers;
  if (batchDone) {
    glClientWaitSync(batchDone, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
    glDeleteSync(batchDone);
  }
  batchDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
}

void GlRenderer::Impl::EndBatches() {
  binned = 0;
  if (batchDone) glDeleteSync(batchDone);
  batchDone = nullptr;
}

GlRenderer::Impl::MeshProgram* GlRenderer::Impl::UseMeshProgram(bool textured, bool shadowed, bool single) {
  MeshProgram& m = meshPrograms[MeshVariant(textured, shadowed, single)];
  m.lastUsed = frame;
  if (!m.tried && !m.binary.empty()) m.tried = (m.id = FromBinary(m.binary, m.binaryFormat)) != 0;  // else linked after all
  if (!m.tried) {
    m.tried = true;
    std::string defines = std::string(textured ? "" : "#define UNTEXTURED\n") + (shadowed ? "#define SHADOWED\n" : "") + (single ? "#define SINGLE\n" : "");
    const std::size_t at = std::strlen("#version 330 core\n");
    std::string vs = std::string(shaders::kMeshVertex).insert(at, defines), fs = std::string(shaders::kMeshFragment).insert(at, defines);
    std::string name = std::string("mesh") + (textured ? "" : " flat") + (shadowed ? " shadowed" : "") + (single ? " single" : "");
    m.id = Link(vs.c_str(), fs.c_str(), name.c_str());
    compilerHeld = true;
  }
  if (m.id && !m.located) {
    m.located = true;
    m.viewProj = glGetUniformLocation(m.id, "uViewProj");
    m.shadowVP = glGetUniformLocation(m.id, "uShadowVP");
    m.normalBias = glGetUniformLocation(m.id, "uNormalBias");
    m.lightDir = glGetUniformLocation(m.id, "uLightDir");
    m.lightColor = glGetUniformLocation(m.id, "uLightColor");
    m.ambient = glGetUniformLocation(m.id, "uAmbient");
    m.shadowStrength = glGetUniformLocation(m.id, "uShadowStrength");
    m.instance = glGetUniformLocation(m.id, "uInstance");
    m.fogPlane = glGetUniformLocation(m.id, "uFogPlane");
    m.fogColor = glGetUniformLocation(m.id, "uFogColor");
    glUseProgram(m.id);
    glUniform1i(glGetUniformLocation(m.id, "uTex"), 0);
    glUniform1i(glGetUniformLocation(m.id, "uShadowMap"), 1);
  }
  if (!m.id) return nullptr;
  glUseProgram(m.id);
  if (m.uniformsOfPass != pass) {
    const PassUniforms& u = passUniforms;
    m.uniformsOfPass = pass;
    glUniformMatrix4fv(m.viewProj, 1, GL_FALSE, u.viewProj.m);
    glUniform3f(m.lightDir, u.lightDir.x, u.lightDir.y, u.lightDir.z);
    glUniform3f(m.lightColor, u.lightColor.x, u.lightColor.y, u.lightColor.z);
    glUniform3f(m.ambient, u.ambient.x, u.ambient.y, u.ambient.z);
    glUniform4fv(m.fogPlane, 1, u.fogPlane.data());
    glUniform3f(m.fogColor, u.fogColor.r, u.fogColor.g, u.fogColor.b);
    if (shadowed) {
      glUniformMatrix4fv(m.shadowVP, 1, GL_FALSE, u.shadowVP.m);
      glUniform1f(m.normalBias, u.normalBias);
      glUniform1f(m.shadowStrength, u.shadowStrength);
    }
  }
  return &m;
}

bool GlRenderer::Impl::UseShadowProgram() {
  if (!shadowProgramTried) {
    shadowProgramTried = true;
    if (!shadowBinary.empty()) shadowProgram = FromBinary(shadowBinary, shadowBinaryFormat);
    if (!shadowProgram) {
      shadowProgram = Link(shaders::kShadowVertex, shaders::kShadowFragment, "shadow");
      compilerHeld = true;
    }
    shadowViewProj = glGetUniformLocation(shadowProgram, "uViewProj");
  }
  if (shadowProgram) glUseProgram(shadowProgram);
  return shadowProgram != 0;
}

void GlRenderer::Impl::PrepareWorldPrograms(const FrameData& f) {
  const bool shadows = quality.shadows && f.light.present && f.light.shadows && !shadowMapFailed;
  if (shadows && !shadowProgramTried) UseShadowProgram();
  // The mesh variants of the kinds in the scene (textured or not), looked for again when the
  // scene's items change.
  if (f.items.size() != preparedItems || shadows != preparedShadows) {
    preparedItems = f.items.size();
    preparedShadows = shadows;
    // Per kind: whether any item is drawn alone (most are), and whether any shares its mesh
    // and texture with another (drawn instanced).
    bool used[2][2] = {};  // [textured][single]
    kinds.clear();
    for (const MeshItem& it : f.items) kinds.push_back({it.mesh, it.material->mainTexture.get()});
    std::sort(kinds.begin(), kinds.end());
    for (std::size_t i = 0; i < kinds.size();) {
      std::size_t j = i + 1;
      while (j < kinds.size() && kinds[j] == kinds[i]) ++j;
      used[kinds[i].second ? 1 : 0][j - i == 1 ? 1 : 0] = true;
      i = j;
    }
    for (bool tex : {false, true})
      for (bool single : {true, false})
        if (used[tex][single] && !meshPrograms[MeshVariant(tex, shadows, single)].tried) UseMeshProgram(tex, shadows, single);
    // The variants of the other shadowing (a level turns its shadows off while the player
    // drives) are linked now, while the compiler is loaded anyway, and kept as binaries.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    for (bool tex : {false, true})
      for (bool single : {true, false}) {
        MeshProgram& other = meshPrograms[MeshVariant(tex, !shadows, single)];
        if (formats < 1 || !used[tex][single] || other.tried || !other.binary.empty() || !compilerHeld) continue;
        UseMeshProgram(tex, !shadows, single);
        KeepAsBinary(other);  // or kept linked, when there is no binary
      }
  }
  ReleaseCompiler();
}

bool GlRenderer::Impl::KeepAsBinary(MeshProgram& m) {
  std::vector<std::uint8_t> binary;
  GLenum format = 0;
  if (!ToBinary(m.id, binary, format)) return false;
  m = {.binary = std::move(binary), .binaryFormat = format};
  return true;
}

void GlRenderer::Impl::ReleaseCompiler() {
  if (!compilerHeld) return;
  compilerHeld = false;
  glReleaseShaderCompiler();
  lastUpload = frame;
}

void GlRenderer::Impl::TrimWhenSettled() {
  if (lastUpload < 0 || frame - lastUpload < kSettledFrames) return;
  lastUpload = -1;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void GlRenderer::Impl::DropShadowMaps() {
  for (ShadowMap* map : {&still, &live}) {
    if (map->tex) glDeleteTextures(1, &map->tex);
    if (map->fbo) glDeleteFramebuffers(1, &map->fbo);
    *map = {};
  }
  stillValid = false;
  liveStale = true;
  shadowMapFailed = false;
}

// The world is drawn into a smaller target when the render scale asks for it.
void GlRenderer::Impl::BindWorldTarget(int width, int height) {
  if (quality.renderScale >= 0.999f) {
    worldWidth = width;
    worldHeight = height;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * quality.renderScale)));
  int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * quality.renderScale)));
  if (!world.fbo || world.width != w || world.height != h) {
    if (!world.fbo) {
      glGenFramebuffers(1, &world.fbo);
      glGenTextures(1, &world.color);
      glGenRenderbuffers(1, &world.depth);
    }
    world.width = w;
    world.height = h;
    glBindTexture(GL_TEXTURE_2D, world.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, world.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, world.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, world.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, world.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("RENDER: The scaled render target cannot be made; the world is drawn at full size");
      quality.renderScale = 1.f;
      BindWorldTarget(width, height);
      return;
    }
  }
  worldWidth = w;
  worldHeight = h;
  glBindFramebuffer(GL_FRAMEBUFFER, world.fbo);
}

bool GlRenderer::Impl::MakeShadowMap(ShadowMap& map) {
  glGenTextures(1, &map.tex);
  glBindTexture(GL_TEXTURE_2D, map.tex);
  // 16-bit depth: plenty over the map's few hundred metres, half the memory and bandwidth.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  // Hard shadows: one comparison per pixel, no filtering.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Beyond the map the border's far depth reads lit, without a test in the shader.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const GLfloat far[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &map.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.tex, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    glDeleteFramebuffers(1, &map.fbo);
    glDeleteTextures(1, &map.tex);
    map = {};
  }
  return complete;
}

GlRenderer::Impl::GpuMesh& GlRenderer::Impl::MeshFor(const Mesh& m) {
  GpuMesh& g = meshes[m.Id()];
  g.lastUsed = frame;
  if (g.version == m.Version()) return g;
  // A mesh that changes from frame to frame (a trail, a deforming body) is drawn whole: its
  // clusters would be made again each time.
  const bool changing = g.version != ~0u && frame - g.uploaded < kChangedWithinFrames;
  g.version = m.Version();
  g.uploaded = frame;
  lastUpload = frame;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  // 24 bytes a vertex: the position and texture coordinates as floats (world-sized tiling
  // needs them), the normal in three signed bytes (the light does not show the difference).
  struct PackedVertex {
    float x, y, z;
    std::int8_t nx, ny, nz, pad;
    float u, v;
  };
  static_assert(sizeof(PackedVertex) == 24);
  auto packNormal = [](float c) { return static_cast<std::int8_t>(std::lround(std::clamp(c, -1.f, 1.f) * 127.f)); };
  if (m.vertices.empty() && m.rebuild) {  // arrays let go before the mesh was first drawn
    auto rebuild = std::move(const_cast<Mesh&>(m).rebuild);
    rebuild(const_cast<Mesh&>(m));
  }
  std::vector<PackedVertex> data(m.vertices.size());
  for (std::size_t i = 0; i < m.vertices.size(); ++i) {
    const Vector3 p = m.vertices[i];
    Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::Up();
    if (n.Magnitude() > 1e-6f) n = n.Normalized();
    const Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2{};
    data[i] = {p.x, p.y, p.z, packNormal(n.x), packNormal(n.y), packNormal(n.z), 0, uv.x, uv.y};
  }
  std::vector<std::uint32_t> indices;
  indices.reserve(m.triangles.size());
  for (std::size_t i = 0; i + 2 < m.triangles.size(); i += 3)  // a bad index drops its triangle
    if (m.triangles[i] < m.vertices.size() && m.triangles[i + 1] < m.vertices.size() && m.triangles[i + 2] < m.vertices.size())
      indices.insert(indices.end(), {m.triangles[i], m.triangles[i + 1], m.triangles[i + 2]});
  g.clusters.clear();
  g.indexCount = static_cast<GLsizei>(changing ? indices.size() : MakeClusters(m.vertices, indices, g.clusters));
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(PackedVertex)), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  // Two-byte indices where they reach every vertex: half the memory, and less to read.
  g.shortIndices = m.vertices.size() <= 65536;
  if (g.shortIndices) {
    std::vector<std::uint16_t> shorts(indices.begin(), indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * sizeof(std::uint16_t)), shorts.data(), GL_STATIC_DRAW);
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
  }
  const GLsizei stride = sizeof(PackedVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, u)));
  for (GLuint loc = 3; loc <= 9; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  if (m.drawOnly) {
    g.drawOnly = true;
    g.owner = m.Lifetime();
    const_cast<Mesh&>(m).ReleaseArrays();  // this copy is the only one from now on
    const_cast<Mesh&>(m).rebuild = nullptr;
  }
  return g;
}

GLuint GlRenderer::Impl::TextureFor(const Texture* tex, bool mips) {
  if (!tex || tex->Width() <= 0 || tex->Height() <= 0) return whiteTex;
  // The texture's renderer slot holds our key; the GL copy lives here until unused a while.
  auto& slot = const_cast<Texture*>(tex)->rendererHandle;
  if (slot == 0) slot = nextTextureKey++;
  GpuTexture& t = textures[slot];
  t.lastUsed = frame;
  if (t.id && t.version == tex->Version() && (t.mipped || !mips)) return t.id;
  t.version = tex->Version();
  t.mipped = mips;
  lastUpload = frame;
  if (!t.id) glGenTextures(1, &t.id);
  ++textureUploads;
  glActiveTexture(GL_TEXTURE0);  // never over the shadow map's unit
  glBindTexture(GL_TEXTURE_2D, t.id);
  std::size_t needed = static_cast<std::size_t>(tex->Width()) * static_cast<std::size_t>(tex->Height()) * 4;
  const std::uint8_t* pixels = tex->Pixels().size() >= needed ? tex->Pixels().data() : nullptr;
  int w = tex->Width(), h = tex->Height();
  // A page's picture is drawn at about its size: the smaller levels would be a third more
  // memory that no pixel reads. Capping the levels at the first keeps it complete under the
  // samplers' mip filter; set before the upload, so the driver makes room for that level only.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mips ? 1000 : 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  if (mips && !pixels) {
    glGenerateMipmap(GL_TEXTURE_2D);
  } else if (mips) {
    // The levels below, made here rather than by the driver (see mipmaps.h).
    std::vector<std::uint8_t> level;
    for (int i = 1; w > 1 || h > 1; ++i) {
      level = NextMipLevel(pixels, w, h);
      w = std::max(1, w / 2);
      h = std::max(1, h / 2);
      glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
      pixels = level.data();
    }
  }
  const_cast<Texture*>(tex)->rendererVersion = tex->Version();
  const_cast<Texture*>(tex)->ReleasePixels();  // a painted texture draws them again if ever needed
  return t.id;
}

GLuint GlRenderer::Impl::AtlasFor(Font& font) {
  if (!atlasTex) {
    glGenTextures(1, &atlasTex);
    glBindTexture(GL_TEXTURE_2D, atlasTex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Coverage becomes alpha over white, so one shader draws text and pictures.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  }
  glBindTexture(GL_TEXTURE_2D, atlasTex);
  if (atlasRows != font.AtlasRows()) {  // a first or a grown atlas: a new copy of its rows
    atlasRows = font.AtlasRows();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, atlasRows, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    atlasVersion = 0;
  }
  if (atlasVersion != font.AtlasVersion()) {
    // Only the rows new glyphs went into (all of them into a new texture).
    auto [first, end] = atlasVersion == 0 ? std::pair{0, atlasRows} : font.RowsChangedSince(atlasVersion);
    atlasVersion = font.AtlasVersion();
    if (end > first)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, Font::kAtlasSize, end - first, GL_RED, GL_UNSIGNED_BYTE,
                      font.Atlas() + static_cast<std::size_t>(first) * Font::kAtlasSize);
  }
  return atlasTex;
}

void GlRenderer::Impl::Evict() {
  std::erase_if(casters, [this](const auto& entry) { return frame - entry.second.seen > kEvictAfterFrames; });
  // A variant unused a while (the other shadowing's, while a level has its shadows off for
  // driving) goes back to its binary.
  for (MeshProgram& m : meshPrograms)
    if (m.id && frame - m.lastUsed > kEvictAfterFrames && KeepAsBinary(m)) lastUpload = frame;  // its memory goes back too
  // So do the shadow maps: the next shadowed frame makes them again and draws the cached one
  // whole, as it would after any frame without shadows.
  if ((still.tex || live.tex) && frame - shadowsDrawn > kEvictAfterFrames) {
    DropShadowMaps();
    if (ToBinary(shadowProgram, shadowBinary, shadowBinaryFormat)) shadowProgramTried = false;
    lastUpload = frame;
  }
  for (auto it = meshes.begin(); it != meshes.end();) {
    const GpuMesh& g = it->second;
    if (g.drawOnly ? g.owner.expired() : frame - g.lastUsed > kEvictAfterFrames) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures.begin(); it != textures.end();) {
    if (frame - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteTextures(1, &it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::Impl::PointInstances(std::size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  const GLsizei stride = kInstanceFloats * sizeof(float);
  const std::size_t base = firstInstance * kInstanceFloats * sizeof(float);
  for (GLuint i = 0; i < 7; ++i)
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
}

// Draws `list` (indices into items, already sorted by mesh and texture): a mesh drawn once
// by the SINGLE variant, placed by uniforms; a mesh drawn more than once (and every caster)
// from the instance buffer, whose entries follow the list's order.
void GlRenderer::Impl::DrawGroups(const std::vector<MeshItem>& items, const std::vector<std::uint32_t>& list, bool depthOnly,
                                  RenderStats& stats) {
  instances.clear();
  for (std::uint32_t idx : list) {
    const MeshItem& it = items[idx];
    const Material& mat = *it.material;
    instances.insert(instances.end(), it.model.m, it.model.m + 16);
    instances.insert(instances.end(), {mat.color.r, mat.color.g, mat.color.b, mat.color.a, mat.mainTextureScale.x,
                                       mat.mainTextureScale.y, mat.mainTextureOffset.x, mat.mainTextureOffset.y,
                                       mat.shader == Shader::Unlit ? 0.f : 1.f, it.receiveShadows ? 1.f : 0.f, 0.f, 0.f});
  }
  if (instances.empty()) return;
  // The runs of one mesh and texture.
  groupEnds.clear();
  for (std::size_t start = 0; start < list.size();) {
    const Mesh* mesh = MeshOf(items, list[start], depthOnly);
    const Texture* tex = depthOnly ? nullptr : items[list[start]].material->mainTexture.get();
    std::size_t end = start + 1;
    while (end < list.size() && MeshOf(items, list[end], depthOnly) == mesh &&
           (depthOnly || items[list[end]].material->mainTexture.get() == tex))
      ++end;
    groupEnds.push_back(end);
    start = end;
  }

  MeshProgram* program = nullptr;
  int variant = -1;  // of the program in use
  GLuint boundTexture = 0;  // on unit 0, by this call
  std::size_t start = 0;
  bool uploaded = false;
  for (std::size_t end : groupEnds) {
    const MeshItem& first = items[list[start]];
    const Mesh* mesh = MeshOf(items, list[start], depthOnly);
    const std::size_t copies = end - start;
    bool single = false;
    GpuMesh& g = MeshFor(*mesh);
    glBindVertexArray(g.vao);
    if (!depthOnly) {
      const std::uint64_t uploads = textureUploads;
      GLuint id = TextureFor(first.material->mainTexture.get());
      if (textureUploads != uploads) boundTexture = 0;  // the upload bound its own
      // With shadows, every mesh of the pass takes the variant with the map's look-up: one
      // program fewer to keep (an item that receives none has no shadow strength, one beyond
      // the map reads its lit border).
      const bool textured = id != whiteTex, shadowed = passUniforms.shadowed;
      // A variant the scene's items did not foresee (copies of a mesh culled down to one)
      // gives way to the other when that one is at hand, rather than being linked mid-frame.
      single = copies == 1;
      auto ready = [&](bool one) {
        const MeshProgram& m = meshPrograms[MeshVariant(textured, shadowed, one)];
        return m.id != 0 || !m.binary.empty();
      };
      if (!ready(single) && ready(!single)) single = !single;
      if (variant != MeshVariant(textured, shadowed, single)) {
        variant = MeshVariant(textured, shadowed, single);
        program = UseMeshProgram(textured, shadowed, single);
        ++stats.programChanges;
      }
      if (!program) {  // its program does not compile (logged once)
        start = end;
        continue;
      }
      if (id != boundTexture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, boundTexture = id);
        ++stats.textureChanges;
      }
    }
    if (single) {
      for (std::size_t i = start; i < end; ++i) {
        glUniform4fv(program->instance, 7, &instances[i * kInstanceFloats]);
        if (!g.clusters.empty()) {
          DrawClusters(g, items[list[i]].model, stats);
        } else {
          glDrawElements(GL_TRIANGLES, g.indexCount, g.IndexType(), nullptr);
          ++stats.drawCalls;
          stats.triangles += g.indexCount / 3;
          PaceBins(g.indexCount / 3, stats);
        }
      }
      start = end;
      continue;
    }
    if (!uploaded) {
      uploaded = true;
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      std::size_t bytes = instances.size() * sizeof(float);
      if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);  // new, or orphaned
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    }
    PointInstances(start);
    if (!g.clusters.empty() && copies == 1) {
      DrawClusters(g, first.model, stats);
    } else {
      glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, g.IndexType(), nullptr, static_cast<GLsizei>(copies));
      ++stats.drawCalls;
      stats.triangles += g.indexCount / 3 * static_cast<int>(copies);
      PaceBins(g.indexCount / 3 * static_cast<int>(copies), stats);
    }
    start = end;
  }
  glBindVertexArray(0);
}

// A clustered mesh drawn once: its clusters in view (and, for a camera, within the draw
// distance), neighbours in the index buffer drawn together.
void GlRenderer::Impl::DrawClusters(const GpuMesh& g, const Matrix4& model, RenderStats& stats) {
  const float scale = MaxScale(model);
  GLuint runFirst = 0;
  GLsizei runCount = 0;
  auto flushRun = [&] {
    if (runCount == 0) return;
    glDrawElementsInstanced(GL_TRIANGLES, runCount, g.IndexType(), reinterpret_cast<void*>(static_cast<std::uintptr_t>(runFirst) * g.IndexBytes()), 1);
    ++stats.drawCalls;
    stats.triangles += runCount / 3;
    PaceBins(runCount / 3, stats);
    runCount = 0;
  };
  for (const Cluster& c : g.clusters) {
    const Vector3 centre = model.MultiplyPoint(c.centre);
    const float radius = c.radius * scale;
    bool visible = SphereVisible(passPlanes, centre, radius), coarse = false;
    if (visible && passIsCamera) {
      // Its largest piece's size on screen, where the cluster comes nearest.
      const float depth = Vector3::Dot(centre - passPosition, passForward) - radius, pixels = c.pieceRadius * scale * passPixelsAtOne;
      visible = depth <= quality.drawDistance && (depth <= 0 || pixels >= kDetailPixels * depth);
      coarse = depth > 0 && c.coarseError * scale * passPixelsAtOne < kCoarsePixels * depth;
    }
    if (!visible) {
      flushRun();
      continue;
    }
    const GLuint first = coarse ? c.coarseFirst : c.first;
    const GLsizei count = coarse ? c.coarseCount : c.count;
    if (runCount > 0 && runFirst + static_cast<GLuint>(runCount) != first) flushRun();
    if (runCount == 0) runFirst = first;
    runCount += count;
  }
  flushRun();
}

// The square the shadow map covers this frame, fitted around the first camera's view.
GlRenderer::Impl::ShadowSquare GlRenderer::Impl::FitShadowSquare(const FrameData& f) const {
  const CameraView& cam = f.cameras.front();
  float reach = std::min(f.shadowDistance, cam.farClip);
  Vector3 centre = cam.position + cam.forward * (reach * 0.5f);
  float radius = reach * 0.6f + 2.f;
  Quaternion rot = Quaternion::LookRotation(f.light.direction, std::fabs(f.light.direction.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
  ShadowSquare s;
  s.lightView = Matrix4::TRS({}, rot, Vector3::One()).InverseAffine();
  Vector3 c = s.lightView.MultiplyPoint(centre);
  // The covered square moves in steps of a whole number of texels, a fifth of the view's
  // reach, and is that much larger than the view needs: the cached map stays valid while the
  // camera turns and moves within a step, and does not shimmer when it steps.
  s.half = radius * 1.25f;
  s.texel = 2 * s.half / static_cast<float>(shadowSize);
  const float stepTexels = std::max(std::floor(radius * 0.25f / s.texel), 1.f), step = stepTexels * s.texel;
  s.x = static_cast<long long>(std::floor(c.x / step)) * static_cast<long long>(stepTexels);
  s.y = static_cast<long long>(std::floor(c.y / step)) * static_cast<long long>(stepTexels);
  // The depth range reaches `half` further on both sides than the view needs and stays put
  // while the view's depth moves within that: the texels a step keeps keep their depths' meaning.
  const float depth = std::floor(c.z / step) * step;
  const bool sameLight = stillValid && stillSquare.texel == s.texel && std::memcmp(stillSquare.lightView.m, s.lightView.m, sizeof s.lightView.m) == 0;
  s.depth = sameLight ? KeepDepthCentre(stillSquare.depth, depth, s.half) : depth;
  const float above = 120.f;  // casters behind the view, up the light's path
  const float x = static_cast<float>(s.x) * s.texel, y = static_cast<float>(s.y) * s.texel;
  s.viewProj = Ortho(x - s.half, x + s.half, y - s.half, y + s.half, s.depth - 2 * s.half - above, s.depth + 2 * s.half) * s.lightView;
  return s;
}

void GlRenderer::Impl::DrawCasters(const FrameData& f, const ShadowMap& map, const Matrix4& vp, std::vector<std::uint32_t>& list,
                                   bool clear, RenderStats& stats, const TexelRect& rect) {
  std::sort(list.begin(), list.end(), [&](std::uint32_t a, std::uint32_t b) { return f.items[a].mesh < f.items[b].mesh; });
  glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
  glViewport(0, 0, shadowSize, shadowSize);
  const bool part = !rect.Empty();
  if (part) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
  }
  if (clear) glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);  // open meshes (planes) cast from both sides
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.f);
  UseShadowProgram();
  glUniformMatrix4fv(shadowViewProj, 1, GL_FALSE, vp.m);
  passPlanes = FrustumPlanes(part ? RectOfClip(rect, shadowSize) * vp : vp);  // a merged mesh's parts are culled to the rect
  passIsCamera = false;
  DrawGroups(f.items, list, true, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
  if (part) glDisable(GL_SCISSOR_TEST);
  stats.shadowCasters += static_cast<int>(list.size());
}

void GlRenderer::Impl::CopyTexels(const ShadowMap& src, const ShadowMap& dst, const TexelRect& from, const TexelRect& to) {
  if (copyImage) {
    // A plain copy of the texels: on a software rasteriser a blit shades every texel.
    glCopyImageSubData(src.tex, GL_TEXTURE_2D, 0, from.x0, from.y0, 0, dst.tex, GL_TEXTURE_2D, 0, to.x0, to.y0, 0, from.x1 - from.x0,
                       from.y1 - from.y0, 1);
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, src.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst.fbo);
    glBlitFramebuffer(from.x0, from.y0, from.x1, from.y1, to.x0, to.y0, to.x1, to.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  }
}

TexelRect GlRenderer::Impl::Footprint(const Matrix4& vp, const Sphere& s) const {
  const Vector3 p = vp.MultiplyPoint(s.centre);  // orthographic: no division
  const float size = static_cast<float>(shadowSize);
  return CircleTexels((p.x * 0.5f + 0.5f) * size, (p.y * 0.5f + 0.5f) * size, s.radius / shadowTexel, shadowSize);
}

// Brings the shadow map up to date for this frame; returns the texture to sample.
GLuint GlRenderer::Impl::DrawShadows(const FrameData& f, const ShadowSquare& square, RenderStats& stats) {
  const Matrix4& vp = square.viewProj;
  const auto planes = FrustumPlanes(vp);
  // The cached map can be kept, moved by whole texels, when the light, the texel size and the
  // depth range are those it was drawn with.
  const bool keep = stillValid && square.texel == stillSquare.texel && square.half == stillSquare.half &&
                    square.depth == stillSquare.depth &&
                    std::memcmp(square.lightView.m, stillSquare.lightView.m, sizeof square.lightView.m) == 0;
  const bool stepped = keep && (square.x != stillSquare.x || square.y != stillSquare.y);
  const auto keptPlanes = stepped ? FrustumPlanes(stillSquare.viewProj) : planes;
  order.clear();
  moving.clear();
  stillKeysNow.clear();
  spheres.resize(f.items.size());
  for (std::uint32_t i = 0; i < f.items.size(); ++i) {
    const MeshItem& it = f.items[i];
    if (!it.castShadows || it.material->color.a < 0.99f) continue;
    Caster& c = casters[it.key];
    Bounds b = it.mesh->GetBounds();
    // Kept its place: moved less than a quarter of a shadow texel since it came to rest (the
    // settling of a parked car's springs does not show in the map, and would redraw it).
    bool kept = c.mesh == it.mesh && c.meshVersion == it.mesh->Version() &&
                Displacement(c.model, it.model, b.center.Magnitude() + b.extents.Magnitude()) < shadowTexel * 0.25f;
    c.stillFrames = kept ? std::min(c.stillFrames + 1, kAtRestFrames) : 0;
    if (!kept) c.model = it.model;
    c.mesh = it.mesh;
    c.meshVersion = it.mesh->Version();
    c.seen = frame;
    const Sphere sphere{it.model.MultiplyPoint(b.center), b.extents.Magnitude() * MaxScale(it.model)};
    spheres[i] = sphere;
    if (!SphereVisible(planes, sphere.centre, sphere.radius)) continue;
    if (c.stillFrames >= kAtRestFrames) {
      order.push_back(i);
      stillKeysNow.push_back(it.key);
      c.drawn = sphere;
    } else {
      moving.push_back(i);
    }
  }
  if (stillKeysNow.empty() && !moving.empty() && !live.fbo) {
    // Nothing at rest yet (a scene's first frames): the moving casters alone, in the map that
    // is redrawn once they settle, so that no second map is made while none is needed.
    DrawCasters(f, still, vp, moving, true, stats);
    stillKeys.clear();
    stillValid = false;
    return still.tex;
  }
  std::sort(stillKeysNow.begin(), stillKeysNow.end());
  bool whole = !keep;
  redraw.clear();
  added.clear();
  if (stepped) {
    // The texels the square still covers move to where they now lie (into the other map, which
    // becomes the cached one); the strips it newly covers are drawn.
    auto texels = [&](long long d) { return static_cast<int>(std::clamp<long long>(d, -shadowSize, shadowSize)); };
    const ShadowStep step = StepShadowSquare(shadowSize, texels(square.x - stillSquare.x), texels(square.y - stillSquare.y));
    if (step.to.Empty() || !(live.fbo || MakeShadowMap(live))) {
      whole = true;
    } else {
      CopyTexels(still, live, step.from, step.to);
      std::swap(still, live);
      for (const TexelRect& r : step.exposed) AddTexelRect(redraw, r);
    }
  }
  if (!whole) {
    // Casters gone from the map (moving again, hidden, gone, out of the square): the texels
    // around where it had them are drawn again without them.
    stillGone.clear();
    std::set_difference(stillKeys.begin(), stillKeys.end(), stillKeysNow.begin(), stillKeysNow.end(), std::back_inserter(stillGone));
    for (std::uint64_t key : stillGone) {
      auto c = casters.find(key);
      if (c == casters.end()) {
        whole = true;
        break;
      }
      AddTexelRect(redraw, Footprint(vp, c->second.drawn));
    }
    // Casters new to it (come to rest, shown again) are drawn over it as it is, the nearest
    // depth winning in any order; those the square's step brought in lie in its new strips.
    for (std::uint32_t i : order)
      if (!std::binary_search(stillKeys.begin(), stillKeys.end(), f.items[i].key) &&
          SphereVisible(keptPlanes, spheres[i].centre, spheres[i].radius))
        added.push_back(i);
    if (TexelArea(redraw) * 2 > static_cast<long long>(shadowSize) * shadowSize) whole = true;
  }
  if (whole) {
    DrawCasters(f, still, vp, order, true, stats);
  } else {
    for (const TexelRect& r : redraw) {
      const auto rectPlanes = FrustumPlanes(RectOfClip(r, shadowSize) * vp);
      inRect.clear();
      for (std::uint32_t i : order)
        if (SphereVisible(rectPlanes, spheres[i].centre, spheres[i].radius)) inRect.push_back(i);
      DrawCasters(f, still, vp, inRect, true, stats, r);
    }
    if (!added.empty()) DrawCasters(f, still, vp, added, false, stats);
  }
  stillKeys.swap(stillKeysNow);
  stillSquare = square;
  stillValid = true;
  // What `live` now lacks of `still`.
  if (whole || stepped) {
    liveStale = true;
  } else if (!liveStale) {
    for (const TexelRect& r : redraw) AddTexelRect(liveDiffers, r);
    for (std::uint32_t i : added) AddTexelRect(liveDiffers, Footprint(vp, spheres[i]));
  }
  GLuint sampled = still.tex;
  if (!moving.empty() && (live.fbo || MakeShadowMap(live))) {
    // The moving casters over a copy of the cached map: copied again only where it changed
    // and where the moving casters were drawn last.
    const TexelRect all{0, 0, shadowSize, shadowSize};
    if (liveStale) {
      CopyTexels(still, live, all, all);
    } else {
      for (const TexelRect& r : liveDiffers) CopyTexels(still, live, r, r);
    }
    liveStale = false;
    liveDiffers.clear();
    for (std::uint32_t i : moving) AddTexelRect(liveDiffers, Footprint(vp, spheres[i]));
    DrawCasters(f, live, vp, moving, false, stats);
    sampled = live.tex;
  }
  if (TexelArea(liveDiffers) * 2 > static_cast<long long>(shadowSize) * shadowSize) {
    liveStale = true;
    liveDiffers.clear();
  }
  return sampled;
}

void GlRenderer::Impl::DrawUi(const FrameData& f, RenderStats& stats) {
  const Painter& p = *f.painter;
  if (p.Vertices().empty()) return;
  stats.uiVertices += static_cast<int>(p.Vertices().size());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(uiFlatProgram);
  glUniform2f(uiFlatScreen, static_cast<float>(f.width), static_cast<float>(f.height));
  glUseProgram(uiProgram);
  glUniform2f(uiScreen, static_cast<float>(f.width), static_cast<float>(f.height));
  GLuint current = uiProgram;
  bool glowScreenSet = false;  // the glow program takes the screen's size when first used
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  std::size_t bytes = p.Vertices().size() * sizeof(Painter::Vertex);
  if (bytes > uiCapacity) uiCapacity = std::max(bytes, uiCapacity * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), p.Vertices().data());
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, clampSampler);
  for (const Painter::Batch& b : p.Batches()) {
    if (b.count == 0) continue;
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(b.clip.x)), static_cast<GLint>(std::floor(b.clip.y)),
                static_cast<GLsizei>(std::ceil(b.clip.width)), static_cast<GLsizei>(std::ceil(b.clip.height)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    GLuint tex = b.fontAtlas ? (f.font ? AtlasFor(*f.font) : whiteTex) : TextureFor(b.texture.get(), false);
    // Plain colour needs no texture look-up: most of a page's pixels are flat panels.
    GLuint program = b.glow ? uiGlowProgram : tex == whiteTex ? uiFlatProgram : uiProgram;
    if (program != current) {
      glUseProgram(current = program);
      ++stats.programChanges;
      if (program == uiGlowProgram && !glowScreenSet) {
        glowScreenSet = true;
        glUniform2f(uiGlowScreen, static_cast<float>(f.width), static_cast<float>(f.height));
      }
    }
    if (b.glow) {
      glUniform4f(uiGlowBackdrop, b.backdrop.r, b.backdrop.g, b.backdrop.b, b.backdrop.a);
      glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (program == uiProgram) {
      glBindTexture(GL_TEXTURE_2D, tex);
      ++stats.textureChanges;
      glBindSampler(0, b.fontAtlas ? 0 : clampSampler);  // the atlas keeps its own linear filter
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++stats.drawCalls;
    if (b.glow) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindSampler(0, 0);
  glBindVertexArray(0);
}

// One frame of the world: the shadow map, then per camera its clear, the visible items
// culled and binned, the programs' uniforms, the opaque meshes, the sky behind them and the
// blended meshes over them; last the world is shown on the window (scaled up when drawn
// smaller) and handed to the rasteriser.
void GlRenderer::Draw(const FrameData& f, RenderStats& stats) {
  Impl& s = *impl_;
  ++s.frame;
  stats = {};
  if (!f.cameras.empty()) s.PrepareWorldPrograms(f);
  s.ClearWindow(f);
  GLuint shadowTex = s.UpdateShadows(f, stats);
  for (std::size_t ci = 0; ci < f.cameras.size(); ++ci) {
    const CameraView& cam = f.cameras[ci];
    const Matrix4 vp = cam.projection * cam.view;
    s.ClearView(f, cam);
    s.CullAndBin(f, cam, vp);
    if (ci == 0) stats.objects = static_cast<int>(s.bins.ground.size() + s.bins.opaque.size() + s.bins.blended.size());
    s.SetPassUniforms(f, cam, vp, shadowTex);
    s.DrawOpaque(f, stats);
    s.DrawSky(f, cam, vp, stats);
    s.DrawBlended(f, stats);
  }
  s.ShowWorld(f);
  if (f.painter) s.DrawUi(f, stats);
  s.EndBatches();  // the rest goes with the frame
  s.ReleaseCompiler();  // after a program linked on the way (a variant not prepared)
  if (s.frame % 60 == 0) s.Evict();
  s.TrimWhenSettled();
  stats.meshCopies = static_cast<int>(s.meshes.size());
}

// Clear: the whole window when no camera clears it. The world's target is bound.
void GlRenderer::Impl::ClearWindow(const FrameData& f) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, f.width, f.height);
  glDepthMask(GL_TRUE);
  if (f.cameras.empty() || f.cameras.front().clear == CameraClearFlags::Depth) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  BindWorldTarget(f.width, f.height);
  glViewport(0, 0, worldWidth, worldHeight);
  if (worldWidth != f.width) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
}

// Shadows: the map fitted around the first camera's view, brought up to date; 0 when the
// frame has none.
GLuint GlRenderer::Impl::UpdateShadows(const FrameData& f, RenderStats& stats) {
  passUniforms.shadowed = false;
  if (!quality.shadows || !f.light.present || !f.light.shadows || f.cameras.empty()) {
    stillValid = false;
    return 0;
  }
  if (!still.fbo && !shadowMapFailed && (!UseShadowProgram() || !MakeShadowMap(still))) {
    Log::Error("RENDER: The shadow map cannot be made; shadows are off");
    shadowMapFailed = true;
  }
  if (!still.fbo) return 0;
  shadowsDrawn = frame;
  const ShadowSquare square = FitShadowSquare(f);
  passUniforms.shadowVP = square.viewProj;
  passUniforms.normalBias = square.texel * 1.5f;
  shadowTexel = square.texel;
  passUniforms.shadowStrength = f.light.shadowStrength;
  passUniforms.shadowed = true;
  GLuint tex = DrawShadows(f, square, stats);
  BindWorldTarget(f.width, f.height);
  glViewport(0, 0, worldWidth, worldHeight);
  return tex;
}

// Clear, per camera. Under a sky the colour is the horizon's: the sky is drawn only above
// the horizon, and below it the ground covers what the clear leaves.
void GlRenderer::Impl::ClearView(const FrameData& f, const CameraView& cam) {
  if (cam.clear == CameraClearFlags::Depth) {
    glClear(GL_DEPTH_BUFFER_BIT);
    return;
  }
  Color c = cam.clear == CameraClearFlags::Skybox && f.hasSky ? f.skyHorizon : cam.background;
  glClearColor(c.r, c.g, c.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Cull and bin: the items in view and within the draw distance; opaque ones grouped by
// mesh and texture (the ground apart), blended ones far to near.
void GlRenderer::Impl::CullAndBin(const FrameData& f, const CameraView& cam, const Matrix4& vp) {
  auto planes = FrustumPlanes(vp);
  passPlanes = planes;
  passIsCamera = true;
  passPosition = cam.position;
  passForward = cam.forward;
  passPixelsAtOne = cam.projection.m[5] * 0.5f * static_cast<float>(worldHeight);
  bins.ground.clear();
  bins.opaque.clear();
  bins.blended.clear();
  drawnMesh.resize(f.items.size());
  // Pixels per metre at unit distance, for the on-screen size of round meshes.
  const float pixelsAtOne = cam.projection.m[5] * 0.5f * static_cast<float>(worldHeight);
  for (std::uint32_t i = 0; i < f.items.size(); ++i) {
    const MeshItem& it = f.items[i];
    Bounds b = it.mesh->GetBounds();
    Vector3 centre = it.model.MultiplyPoint(b.center);
    float radius = b.extents.Magnitude() * MaxScale(it.model);
    float depth = Vector3::Dot(centre - cam.position, cam.forward);
    if (depth - radius > quality.drawDistance || !SphereVisible(planes, centre, radius)) continue;
    drawnMesh[i] = it.mesh;
    if (auto low = lowDetail.find(it.mesh); low != lowDetail.end() && depth > 0) {
      const float pixels = radius * pixelsAtOne / depth;
      if (pixels < kMidDetailPixels) drawnMesh[i] = (pixels < kLowDetailPixels ? low->second.low : low->second.mid).get();
    }
    (it.material->color.a < 0.99f ? bins.blended : radius > kGroundRadius ? bins.ground : bins.opaque).push_back(i);
  }
  // By program (textured or not), then texture, then mesh: each switch costs the
  // rasteriser a new set of compiled shaders and bindings, so the rarest change goes first.
  auto byBatch = [&](std::uint32_t a, std::uint32_t b) {
    const Texture *x = f.items[a].material->mainTexture.get(), *y = f.items[b].material->mainTexture.get();
    if ((x != nullptr) != (y != nullptr)) return x == nullptr;
    if (x != y) return x < y;
    return drawnMesh[a] < drawnMesh[b];
  };
  std::sort(bins.ground.begin(), bins.ground.end(), byBatch);
  std::sort(bins.opaque.begin(), bins.opaque.end(), byBatch);
  OrderBySharing(f, bins.opaque);
  // Far to near, so nearer glass covers farther glass.
  auto dist = [&](std::uint32_t i) { return Vector3::Dot(f.items[i].model.MultiplyPoint({}) - cam.position, cam.forward); };
  std::sort(bins.blended.begin(), bins.blended.end(), [&](std::uint32_t a, std::uint32_t b) { return dist(a) > dist(b); });
}

// Within each kind (plain, textured), the meshes drawn more than once go before those drawn
// alone, keeping their order otherwise: the two are drawn by different programs, and so the
// program changes once per kind rather than at every switch between them.
void GlRenderer::Impl::OrderBySharing(const FrameData& f, std::vector<std::uint32_t>& list) {
  sorted.clear();
  for (int pass = 0; pass < 4; ++pass) {
    const bool textured = pass >= 2, single = pass % 2 == 1;
    for (std::size_t start = 0; start < list.size();) {
      const Texture* tex = f.items[list[start]].material->mainTexture.get();
      std::size_t end = start + 1;
      while (end < list.size() && drawnMesh[list[end]] == drawnMesh[list[start]] && f.items[list[end]].material->mainTexture.get() == tex) ++end;
      if ((tex != nullptr) == textured && (end - start == 1) == single) sorted.insert(sorted.end(), list.begin() + static_cast<std::ptrdiff_t>(start), list.begin() + static_cast<std::ptrdiff_t>(end));
      start = end;
    }
  }
  list.swap(sorted);
}

// Uniforms: what every mesh program of this camera pass reads; each program takes them
// when it is first used in the pass.
void GlRenderer::Impl::SetPassUniforms(const FrameData& f, const CameraView& cam, const Matrix4& vp, GLuint shadowTex) {
  ++pass;
  PassUniforms& u = passUniforms;
  u.viewProj = vp;
  // Under a sky, the far part of the draw distance fades into the horizon's haze (the colour
  // below the horizon): what the distance leaves out is hidden already when it goes.
  if (cam.clear == CameraClearFlags::Skybox && f.hasSky) {
    const float start = quality.drawDistance * kFogStart, span = std::max(quality.drawDistance - start, 1e-3f);
    const Vector3 axis = cam.forward * (1.f / span);
    u.fogPlane = {axis.x, axis.y, axis.z, -(Vector3::Dot(cam.position, axis) + start / span)};
    u.fogColor = f.skyHorizon;
  } else {
    u.fogPlane = {0, 0, 0, -1};
  }
  u.lightDir = f.light.direction.Normalized();
  const float li = f.light.present ? f.light.intensity : 0.f;
  u.lightColor = {f.light.color.r * li, f.light.color.g * li, f.light.color.b * li};
  u.ambient = {f.ambient.r, f.ambient.g, f.ambient.b};
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTex);
  glBindSampler(0, repeatSampler);
}

// Opaque: the ground first and at once on a many-threaded software rasteriser (it shades
// the ground while the rest is set up), else last, behind what covers it.
void GlRenderer::Impl::DrawOpaque(const FrameData& f, RenderStats& stats) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  if (groundFirst && !bins.ground.empty()) {
    DrawGroups(f.items, bins.ground, false, stats);
    glFlush();
  }
  DrawGroups(f.items, bins.opaque, false, stats);
  if (!groundFirst) DrawGroups(f.items, bins.ground, false, stats);
}

// Sky: where no opaque mesh was drawn, in the grid's rows that reach above the horizon.
void GlRenderer::Impl::DrawSky(const FrameData& f, const CameraView& cam, const Matrix4& vp, RenderStats& stats) {
  if (cam.clear != CameraClearFlags::Skybox || !f.hasSky) return;
  const Matrix4 inv = Inverse(vp);
  // A view ray's height, at a point of the screen (clip x, y) on the far plane: the far
  // plane's points are affine in x and y, so the part above the horizon is a half-plane.
  auto rises = [&](float x, float y) {
    const float* m = inv.m;
    float w = m[3] * x + m[7] * y + m[11] + m[15];
    float py = (m[1] * x + m[5] * y + m[9] + m[13]) / w;
    return py > cam.position.y;
  };
  int first = shaders::kSkyRows, last = -1;
  for (int row = 0; row < shaders::kSkyRows; ++row) {
    float y0 = static_cast<float>(row) / shaders::kSkyRows * 2.f - 1.f, y1 = static_cast<float>(row + 1) / shaders::kSkyRows * 2.f - 1.f;
    if (rises(-1, y0) || rises(1, y0) || rises(-1, y1) || rises(1, y1)) {
      first = std::min(first, row);
      last = row;
    }
  }
  if (last < first) return;
  // Each grid corner's colour is its view ray's: the horizon's haze up to the top colour
  // with the square root of the ray's height. The pixels between blend the corners' colours,
  // which a gradient this smooth does not show.
  const int columns = shaders::kSkyColumns, corners = columns + 1;
  std::vector<Vector3>& colours = skyCorners;
  colours.resize(static_cast<std::size_t>((last - first + 2) * corners));
  for (int row = first; row <= last + 1; ++row)
    for (int col = 0; col < corners; ++col) {
      const float x = static_cast<float>(col) / columns * 2.f - 1.f, y = static_cast<float>(row) / shaders::kSkyRows * 2.f - 1.f;
      const float* m = inv.m;
      const float w = m[3] * x + m[7] * y + m[11] + m[15];
      const Vector3 far{(m[0] * x + m[4] * y + m[8] + m[12]) / w, (m[1] * x + m[5] * y + m[9] + m[13]) / w, (m[2] * x + m[6] * y + m[10] + m[14]) / w};
      const float h = std::sqrt(std::max((far - cam.position).Normalized().y, 0.f));
      colours[static_cast<std::size_t>((row - first) * corners + col)] = {
          f.skyHorizon.r + (f.skyTop.r - f.skyHorizon.r) * h, f.skyHorizon.g + (f.skyTop.g - f.skyHorizon.g) * h,
          f.skyHorizon.b + (f.skyTop.b - f.skyHorizon.b) * h};
    }
  // Two triangles per cell, six corners: (0,0) (1,0) (0,1) (0,1) (1,0) (1,1); positions
  // are clip space plus one, as the page program takes them with a screen of 2 × 2.
  skyVertices.clear();
  for (int row = first; row <= last; ++row)
    for (int col = 0; col < columns; ++col)
      for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}}) {
        const Vector3 c = colours[static_cast<std::size_t>((row + dy - first) * corners + col + dx)];
        skyVertices.insert(skyVertices.end(), {static_cast<float>(col + dx) / columns * 2.f, static_cast<float>(row + dy) / shaders::kSkyRows * 2.f,
                                               c.x, c.y, c.z, 1.f});
      }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(uiFlatProgram);
  glUniform2f(uiFlatScreen, 2.f, 2.f);
  glUniform1f(uiFlatDepth, 1.f);  // on the far plane, behind everything drawn
  glBindVertexArray(skyVao);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skyVertices.size() * sizeof(float)), skyVertices.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(skyVertices.size() / 6));
  glUniform1f(uiFlatDepth, 0.f);
  glBindVertexArray(0);
  ++stats.drawCalls;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// Blended: over everything opaque, without writing depth.
void GlRenderer::Impl::DrawBlended(const FrameData& f, RenderStats& stats) {
  if (bins.blended.empty()) return;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawGroups(f.items, bins.blended, false, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// The world onto the window, scaled up from a smaller target. The page goes into the same
// batch of the rasteriser's work: each batch costs it a pass over the screen's tiles.
void GlRenderer::Impl::ShowWorld(const FrameData& f) {
  if (worldWidth != f.width || worldHeight != f.height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, world.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, worldWidth, worldHeight, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, f.width, f.height);
}

void GlRenderer::Clear(int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::Flush() { glFlush(); }

void GlRenderer::DrawPage(const FrameData& f, RenderStats& stats) {
  if (f.painter) impl_->DrawUi(f, stats);
}

void GlRenderer::ReadPixels(int width, int height, Bitmap& out) {
  if (out.Width() != width || out.Height() != height) out = Bitmap(width, height);
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // The framebuffer's rows start at the bottom; bitmaps start at the top.
  auto& px = out.MutablePixels();
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(&px[static_cast<std::size_t>(y) * stride], &rows[static_cast<std::size_t>(height - 1 - y) * stride], stride);
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
}

}  // namespace kel
