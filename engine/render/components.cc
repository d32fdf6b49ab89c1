// Camera matrices, the scene-wide render settings and the screen-capture facade.
#include <cmath>
#include <mutex>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/render.h"

namespace kel {

Matrix4 Camera::ViewMatrix() const {
  // The view is the inverse of the camera's own placement. Scale is fixed at one, so a scaled
  // camera object doesn't stretch the picture.
  return Matrix4::TRS(transform().Position(), transform().Rotation(), Vector3::One()).InverseAffine();
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
  // Left-handed: +Z is forward, so depth grows with z; clip z runs -1 (near) to 1 (far).
  float n = std::max(nearClipPlane, 0.001f), f = std::max(farClipPlane, n + 0.01f);
  // At 90 degrees t is 1. The clamp keeps the tangent away from zero and from its pole at 90
  // degrees of half angle.
  float t = 1.f / std::tan(mathf::Clamp(fieldOfView, 1.f, 179.f) * 0.5f * mathf::kDeg2Rad);
  Matrix4 p;
  p.m[0] = t / std::max(aspect, 1e-4f);
  p.m[5] = t;
  // With n = 1 and f = 3 this is 2 and m[14] is -3: depth 1 gives -1 / 1 = -1, depth 3 gives 3 / 3
  // = 1.
  p.m[10] = (f + n) / (f - n);
  // Copies depth into clip w, which the perspective divide then uses.
  p.m[11] = 1.f;
  p.m[14] = -2.f * f * n / (f - n);
  p.m[15] = 0.f;
  return p;
}

// An enabled camera tagged MainCamera wins; otherwise the first enabled one found is used. Null
// when none is enabled, so callers must check.
Camera* Camera::Main() {
  Camera* first = nullptr;
  for (Camera* c : GameObject::FindObjectsOfType<Camera>()) {
    if (!c->Enabled()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

namespace {

struct Settings {
  Color ambient{0.42f, 0.45f, 0.5f, 1};
  std::shared_ptr<Material> skybox;
  float shadowDistance = 60.f;
};

Settings& CurrentSettings() { return ContextState<Settings>(); }

}  // namespace

Color RenderSettings::AmbientLight() { return CurrentSettings().ambient; }
void RenderSettings::SetAmbientLight(Color c) { CurrentSettings().ambient = c; }
std::shared_ptr<Material> RenderSettings::Skybox() { return CurrentSettings().skybox; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> sky) { CurrentSettings().skybox = std::move(sky); }
float RenderSettings::ShadowDistance() { return CurrentSettings().shadowDistance; }
// Zero or a negative distance becomes 1 metre, so this can't turn shadows off.
void RenderSettings::SetShadowDistance(float metres) { CurrentSettings().shadowDistance = std::max(1.f, metres); }

void ScreenCapture::CaptureScreenshot(const std::filesystem::path& path) {
  // With no render system the request is only logged, and the caller isn't told.
  if (RenderSystem* rs = RenderSystem::Current()) {
    rs->CaptureScreenshot(path);
    return;
  }
  Log::Info("RENDER: No screen to capture; '" + path.string() + "' is not written");
}

}  // namespace kel
