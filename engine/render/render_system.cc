// The render system: each frame it gathers the enabled cameras, mesh renderers and the light,
// lets the overlays paint, and hands all of it to the OpenGL renderer — or, on the null
// backend, only gathers and paints.
#include <sched.h>

#include <algorithm>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/frame_data.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render.h"
#include "engine/render/ui_painter.h"

namespace kel {
namespace {

constexpr int kNullWidth = 1280, kNullHeight = 720;

// The cores this process may run on (its affinity, which `taskset` narrows).
int UsableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

const Material& DefaultMaterial() {
  static const Material white;
  return white;
}

}  // namespace

struct RenderSystem::Impl {
  Impl(RenderSurface* s, RenderQuality q) : surface(s), quality(q) {}
  RenderSurface* surface;
  RenderQuality quality;
  std::unique_ptr<GlRenderer> gl;
  bool glFailed = false;
  Painter painter;
  struct Overlay {
    int id;
    OverlayDrawer draw;
  };
  std::vector<Overlay> overlays;
  int nextOverlay = 1;
  struct Capture {
    std::filesystem::path path;
    int quality;
  };
  std::vector<Capture> captures;
  bool keepLastFrame = false;
  std::unique_ptr<Bitmap> lastFrame;
  FrameData frame;
  // A drawn frame may wait to be shown until the next frame's game logic has run: the
  // rasteriser fills it in meanwhile, and showing it waits for that (see PresentPendingFrame).
  bool framePending = false;
  bool sceneLoaded = true;  // the frame to draw is a scene's first
  // Only with cores to spare: on two, the next frame's logic takes a core from the software
  // rasteriser's threads, and frames come slower and less evenly (about a quarter fewer).
  bool overlapPresent = UsableCores() > 2;

  void Gather(int width, int height);
  bool EnsureRenderer();
};

RenderSystem::RenderSystem(RenderSurface* surface, RenderQuality quality)
    : impl_(std::make_unique<Impl>(surface, quality)) {}

void RenderSystem::SetQuality(const RenderQuality& quality) {
  impl_->quality = quality;
  if (impl_->gl) impl_->gl->SetQuality(quality);
}

const RenderQuality& RenderSystem::Quality() const { return impl_->quality; }

bool RenderSystem::Impl::EnsureRenderer() {
  if (surface && !gl && !glFailed) {
    gl = std::make_unique<GlRenderer>(quality);
    if (!gl->Init()) {
      Log::Error("RENDER: OpenGL 3.3 cannot be set up; nothing is drawn");
      glFailed = true;
    }
  }
  return surface && !glFailed;
}

void RenderSystem::PresentBareFrame() {
  if (!impl_->EnsureRenderer()) return;
  impl_->gl->Clear(Width(), Height());
  impl_->surface->Present();
  impl_->framePending = false;
}

void RenderSystem::PresentPendingFrame() {
  if (!impl_->framePending) return;
  impl_->framePending = false;
  impl_->surface->Present();
}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<RenderSystem>() : nullptr;
}

int RenderSystem::Width() const { return impl_->surface ? impl_->surface->Width() : kNullWidth; }
int RenderSystem::Height() const { return impl_->surface ? impl_->surface->Height() : kNullHeight; }
bool RenderSystem::IsDrawing() const { return impl_->surface && !impl_->glFailed; }

int RenderSystem::AddOverlay(OverlayDrawer drawer) {
  int id = impl_->nextOverlay++;
  impl_->overlays.push_back({id, std::move(drawer)});
  return id;
}

void RenderSystem::RemoveOverlay(int id) {
  std::erase_if(impl_->overlays, [id](const Impl::Overlay& o) { return o.id == id; });
}

void RenderSystem::CaptureScreenshot(std::filesystem::path path, int quality) {
  impl_->captures.push_back({std::move(path), quality});
}

const Bitmap* RenderSystem::LastFrame() const { return impl_->lastFrame.get(); }
void RenderSystem::SetKeepLastFrame(bool keep) { impl_->keepLastFrame = keep; }

void RenderSystem::Impl::Gather(int width, int height) {
  FrameData& f = frame;
  f.width = width;
  f.height = height;
  f.cameras.clear();
  f.items.clear();
  float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  std::vector<Camera*> cams;
  for (Camera* c : GameObject::FindObjectsOfType<Camera>())
    if (c->Enabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  for (Camera* c : cams) {
    Transform& t = c->transform();
    f.cameras.push_back({c->ViewMatrix(), c->ProjectionMatrix(aspect), t.Position(), t.Forward(), c->nearClipPlane,
                         c->farClipPlane, c->fieldOfView, c->clearFlags, c->backgroundColor});
  }
  for (MeshRenderer* r : GameObject::FindObjectsOfType<MeshRenderer>()) {
    if (!r->Enabled() || !r->mesh || !r->mesh->HasGeometry()) continue;
    const Material* mat = r->material ? r->material.get() : &DefaultMaterial();
    ObjectId id = r->Id();
    f.items.push_back({(static_cast<std::uint64_t>(id.generation) << 32) | id.index, r->mesh.get(), mat, r->transform().LocalToWorldMatrix(), r->castShadows, r->receiveShadows});
  }
  f.light = {};
  for (Light* l : GameObject::FindObjectsOfType<Light>()) {
    if (!l->Enabled()) continue;
    f.light = {true, l->transform().Forward(), l->color, l->intensity, l->shadows != LightShadows::None, mathf::Clamp01(l->shadowStrength)};
    break;
  }
  f.ambient = RenderSettings::AmbientLight();
  auto sky = RenderSettings::Skybox();
  f.hasSky = sky && sky->shader == Shader::Skybox;
  if (f.hasSky) {
    f.skyTop = sky->color;
    f.skyHorizon = sky->horizonColor;
  } else if (sky) {
    // Any other material as the sky: its colour, flat.
    f.hasSky = true;
    f.skyTop = f.skyHorizon = sky->color;
  }
  f.shadowDistance = RenderSettings::ShadowDistance();
}

void RenderSystem::Render(const FrameTime&) {
  Impl& s = *impl_;
  int w = Width(), h = Height();
  s.painter.Clear();
  if (w <= 0 || h <= 0) return;  // minimised
  // What needs no drawing first (the scene gathered, the page painted), while the rasteriser
  // finishes the last frame; then the last frame is shown and this one drawn, the world and
  // the page over it, and handed to the rasteriser to be shown after the next frame's logic.
  s.Gather(w, h);
  if (EventSystem* ui = EventSystem::Current()) PaintUi(s.painter, ui->DrawList());
  for (std::size_t i = 0; i < s.overlays.size(); ++i) s.overlays[i].draw(s.painter);
  if (!s.EnsureRenderer()) {
    stats_ = {};
    stats_.objects = static_cast<int>(s.frame.items.size());
    stats_.uiVertices = static_cast<int>(s.painter.Vertices().size());
    for (const auto& c : s.captures) Log::Info("RENDER: No screen to capture; '" + c.path.string() + "' is not written");
    s.captures.clear();
    return;
  }
  PresentPendingFrame();
  s.frame.painter = nullptr;
  s.gl->Draw(s.frame, stats_);
  s.frame.painter = &s.painter;
  s.frame.font = &s.painter.GetFont();
  s.gl->DrawPage(s.frame, stats_);
  if (!s.captures.empty() || s.keepLastFrame) {
    if (!s.lastFrame) s.lastFrame = std::make_unique<Bitmap>(w, h);
    s.gl->ReadPixels(w, h, *s.lastFrame);
    for (const auto& c : s.captures)
      if (s.lastFrame->Save(c.path, c.quality)) Log::Info("RENDER: Screen captured to '" + c.path.string() + "'");
    s.captures.clear();
  }
  s.framePending = true;
  const Engine* engine = Engine::HasCurrent() ? &Engine::Current() : nullptr;
  if (!engine || !s.overlapPresent || engine->TargetFrameRate() > 0 || engine->SceneLoadPending() || s.sceneLoaded)
    PresentPendingFrame();
  else
    s.gl->Flush();
  s.sceneLoaded = false;
}

void RenderSystem::OnSceneLoaded(const Scene&) { impl_->sceneLoaded = true; }

}  // namespace kel
