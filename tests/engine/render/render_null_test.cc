// The null backend of tests and headless runs: the scene is gathered and overlays paint, but
// nothing is drawn or captured.
#include <gtest/gtest.h>

#include "engine/render/primitives.h"
#include "engine/render/render.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace kel::test {
namespace {

// Runs a RenderSystem built on a null pointer through ordinary frames and checks what can still be
// observed: its statistics, its overlay calls, a log message and the choice of main camera. The
// fixture adds the system to the engine while it is being constructed, so it is in place before a
// test loads its scene. The camera matrix test stands apart, with its own engine and no render
// system.
class NullRenderTest : public EngineTest {
 protected:
  NullRenderTest() { render = &engine->AddSystem(std::make_unique<RenderSystem>(nullptr)); }
  // Not owned: the engine takes the unique_ptr, and this points at the system it holds.
  RenderSystem* render;
};

TEST_F(NullRenderTest, GathersEnabledRenderersAndRunsOverlays) {
  LoadScene("s", [] {
    GameObject::Create("cam")->AddComponent<Camera>();
    CreatePrimitive(PrimitiveType::Box, "shown", nullptr);
    // Disabling the component and deactivating the whole object must each keep a box out of the
    // count, leaving one of three.
    CreatePrimitive(PrimitiveType::Box, "disabled", nullptr)->GetComponent<MeshRenderer>()->SetEnabled(false);
    CreatePrimitive(PrimitiveType::Box, "inactive", nullptr)->SetActive(false);
  });
  int painted = 0;
  render->AddOverlay([&painted](Painter& p) {
    ++painted;
    p.DrawQuad({0, 0, 10, 10}, Color::White());
  });
  Frames(2);
  EXPECT_EQ(painted, 2);
  EXPECT_EQ(render->Stats().objects, 1);
  // One quad is two triangles of three vertices; two frames still give 6, so the count restarts
  // each frame.
  EXPECT_EQ(render->Stats().uiVertices, 6);
  EXPECT_FALSE(render->IsDrawing());
  EXPECT_EQ(RenderSystem::Current(), render);
}

TEST_F(NullRenderTest, CaptureWritesNothingAndSaysSo) {
  TempDir dir;
  LoadScene("s");
  ScreenCapture::CaptureScreenshot(dir.Path() / "screenshot.jpg");
  Frames(1);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "screenshot.jpg"));
  EXPECT_TRUE(log.Contains("RENDER: No screen to capture; '" + (dir.Path() / "screenshot.jpg").string() + "' is not written"));
}

TEST_F(NullRenderTest, MainCameraPrefersTheTaggedOne) {
  LoadScene("s", [] {
    GameObject::Create("first")->AddComponent<Camera>();
    GameObject* tagged = GameObject::Create("tagged");
    tagged->SetTag("MainCamera");
    tagged->AddComponent<Camera>();
  });
  ASSERT_NE(Camera::Main(), nullptr);
  EXPECT_EQ(Camera::Main()->Name(), "tagged");
  // The choice must follow the scene's current state: an inactive camera loses its preference
  // despite the tag.
  GameObject::Find("tagged")->SetActive(false);
  EXPECT_EQ(Camera::Main()->Name(), "first");
}

TEST(CameraMathTest, ProjectionPutsNearAndFarAtTheClipEnds) {
  Engine e(EngineDef{.clock = std::make_unique<VirtualClock>()});
  GameObject* go = GameObject::Create("cam");
  auto* cam = go->AddComponent<Camera>();
  cam->nearClipPlane = 1;
  cam->farClipPlane = 101;
  cam->fieldOfView = 90;
  Matrix4 p = cam->ProjectionMatrix(2.f);
  // Multiplies by the column-major matrix with w = 1, then does the perspective divide.
  auto clip = [&](Vector3 v) {
    float x = p.m[0] * v.x + p.m[4] * v.y + p.m[8] * v.z + p.m[12];
    float y = p.m[1] * v.x + p.m[5] * v.y + p.m[9] * v.z + p.m[13];
    float z = p.m[2] * v.x + p.m[6] * v.y + p.m[10] * v.z + p.m[14];
    float w = p.m[3] * v.x + p.m[7] * v.y + p.m[11] * v.z + p.m[15];
    return Vector3{x / w, y / w, z / w};
  };
  EXPECT_NEAR(clip({0, 0, 1}).z, -1.f, 1e-5f);
  EXPECT_NEAR(clip({0, 0, 101}).z, 1.f, 1e-4f);
  // 90 degrees vertical: at depth 10 the top edge is y = 10; twice as wide as high.
  EXPECT_NEAR(clip({0, 10, 10}).y, 1.f, 1e-5f);
  // With aspect 2 the half-width at depth 10 is 2 · 10 = 20.
  EXPECT_NEAR(clip({20, 0, 10}).x, 1.f, 1e-5f);
  // The camera looks along its forward: a point ahead of a turned camera is in front.
  go->transform().SetEulerAngles({0, 90, 0});
  // A yaw of 90 turns forward from +z to +x; view space keeps depth positive.
  Vector3 ahead = cam->ViewMatrix().MultiplyPoint({5, 0, 0});
  EXPECT_NEAR(ahead.z, 5.f, 1e-4f);
  EXPECT_NEAR(ahead.x, 0.f, 1e-4f);
}

}  // namespace
}  // namespace kel::test
