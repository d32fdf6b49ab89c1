// Drawing for real: a scene, flat quads and text land on the pixels they should, captures are
// written, and window and mouse events arrive as the game's events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/primitives.h"
#include "tests/engine/render/display_fixture.h"
#include "tests/support/temp_dir.h"

namespace kel::test {
namespace {

bool Near(Color a, Color b, float tolerance = 0.08f) {
  return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance && std::fabs(a.b - b.b) < tolerance;
}

void BuildSmallScene(CameraClearFlags clear) {
  auto sky = std::make_shared<Material>(Color{0.1f, 0.3f, 0.9f, 1}, Shader::Skybox);
  sky->horizonColor = {0.1f, 0.3f, 0.9f, 1};
  RenderSettings::SetSkybox(sky);
  GameObject* cam = GameObject::Create("cam");
  cam->transform().SetPosition({0, 1, -6});
  auto* c = cam->AddComponent<Camera>();
  c->clearFlags = clear;
  c->backgroundColor = Color::Black();
  GameObject* sun = GameObject::Create("sun");
  sun->transform().SetEulerAngles({60, 20, 0});
  sun->AddComponent<Light>()->shadows = LightShadows::Hard;
  GameObject* ground = CreatePrimitive(PrimitiveType::Plane, "ground", std::make_shared<Material>(Color{0.2f, 0.7f, 0.2f, 1}));
  ground->transform().SetLocalScale({40, 1, 40});
  CreatePrimitive(PrimitiveType::Box, "crate", std::make_shared<Material>(Color{0.9f, 0.1f, 0.1f, 1}, Shader::Unlit))
      ->transform().SetPosition({0, 1, 0});
}

// The small scene seen from above (+X to the right, about 17 pixels a metre), the sun low and
// shining toward +X.
void BuildSceneSeenFromAbove() {
  BuildSmallScene(CameraClearFlags::Skybox);
  GameObject::Find("sun")->transform().SetEulerAngles({50, 90, 0});
  GameObject::Find("cam")->transform().SetPosition({0, 12, -0.5f});
  GameObject::Find("cam")->transform().LookAt({0, 0, 0});
}

// How many colour values of two frames of the same size differ by more than a rounding.
int DifferingValues(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  int differ = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) differ += std::abs(a[i] - b[i]) > 2;
  return differ;
}

class DrawTest : public DisplayTest {
 protected:
  void SetUp() override { OpenWindow(320, 240); }
};

TEST_F(DrawTest, SceneShowsSkyGroundAndTheBoxInTheMiddle) {
  LoadScene("s", [] { BuildSmallScene(CameraClearFlags::Skybox); });
  Frames(2);
  ASSERT_TRUE(render->IsDrawing());
  const Bitmap* f = render->LastFrame();
  ASSERT_TRUE(f);
  ASSERT_EQ(f->Width(), 320);
  ASSERT_EQ(f->Height(), 240);
  // The unlit red box fills the centre; the sky the top; the lit ground the bottom.
  EXPECT_TRUE(Near(PixelFromBottom(160, 120), {0.9f, 0.1f, 0.1f, 1}));
  EXPECT_TRUE(Near(PixelFromBottom(5, 235), {0.1f, 0.3f, 0.9f, 1}));
  Color ground = PixelFromBottom(5, 5);
  EXPECT_GT(ground.g, ground.r + 0.2f);
  EXPECT_GT(ground.g, ground.b + 0.2f);
  EXPECT_GT(render->Stats().objects, 1);
}

TEST_F(DrawTest, BoxCastsAShadowOnTheGround) {
  LoadScene("s", [] {
    BuildSceneSeenFromAbove();
  });
  Frames(2);
  // Seen from above (+X to the right, about 17 pixels a metre), the shadow reaches about
  // 1.3 m past the box on its +X side; the -X side is sunlit.
  Color shaded = PixelFromBottom(160 + 20, 120), lit = PixelFromBottom(160 - 20, 120);
  EXPECT_LT(shaded.g, lit.g - 0.15f) << "shaded " << shaded.g << " lit " << lit.g;
}

// The light's shadows off for longer than an unused program is kept (the shadowed programs go
// back to their binaries) and on again: the same shadow as before.
TEST_F(DrawTest, ShadowsOffForAWhileAndOnAgainLookAsBefore) {
  LoadScene("s", [] {
    BuildSmallScene(CameraClearFlags::Skybox);
    GameObject::Find("sun")->transform().SetEulerAngles({50, 90, 0});
    GameObject::Find("cam")->transform().SetPosition({0, 12, -0.5f});
    GameObject::Find("cam")->transform().LookAt({0, 0, 0});
  });
  Frames(2);
  const Color shaded = PixelFromBottom(180, 120), lit = PixelFromBottom(140, 120);
  ASSERT_LT(shaded.g, lit.g - 0.15f);
  Light* sun = GameObject::Find("sun")->GetComponent<Light>();
  sun->shadows = LightShadows::None;
  Frames(400);
  EXPECT_TRUE(Near(PixelFromBottom(180, 120), lit, 0.03f)) << "no shadow while they are off";
  sun->shadows = LightShadows::Hard;
  Frames(2);
  EXPECT_TRUE(Near(PixelFromBottom(180, 120), shaded, 0.02f));
  EXPECT_TRUE(Near(PixelFromBottom(140, 120), lit, 0.02f));
}

// The shadow map keeps casters at rest from frame to frame; a caster that moves again, or
// one that never rests, must still shadow where it is now.
TEST_F(DrawTest, ShadowsFollowCastersThatMoveAfterResting) {
  LoadScene("s", [] {
    BuildSceneSeenFromAbove();
  });
  auto shaded = [&](int x) { return PixelFromBottom(x, 120).g < PixelFromBottom(300, 120).g - 0.15f; };
  Frames(20);
  EXPECT_EQ(render->Stats().shadowCasters, 0) << "a scene at rest draws its shadows once";
  EXPECT_TRUE(shaded(160 + 20));

  // About 17 pixels a metre: 3 m to the left is 51 pixels.
  Transform& crate = GameObject::Find("crate")->transform();
  crate.SetPosition({-3, 1, 0});
  Frames(1);
  EXPECT_FALSE(shaded(160 + 20)) << "the old shadow stays behind";
  EXPECT_TRUE(shaded(160 - 51 + 20));

  // A second box that moves every frame, beside the first one back at rest.
  Frames(20);
  GameObject* mover = CreatePrimitive(PrimitiveType::Box, "mover", std::make_shared<Material>(Color{0.9f, 0.9f, 0.1f, 1}, Shader::Unlit));
  for (int i = 0; i < 5; ++i) {
    mover->transform().SetPosition({3, 1, 0.01f * static_cast<float>(i)});
    Frames(1);
  }
  EXPECT_GT(render->Stats().shadowCasters, 0);
  EXPECT_TRUE(shaded(160 - 51 + 20)) << "the resting box keeps its shadow";
  EXPECT_TRUE(shaded(160 + 51 + 20)) << "the moving box casts one";

  // The mover comes to rest: it is drawn into the cached map by itself (the ground and the
  // first box are not drawn again), and both shadows stay.
  int most = 0;
  for (int i = 0; i < 15; ++i) {
    Frames(1);
    most = std::max(most, render->Stats().shadowCasters);
  }
  EXPECT_EQ(most, 1);
  EXPECT_EQ(render->Stats().shadowCasters, 0);
  EXPECT_TRUE(shaded(160 - 51 + 20));
  EXPECT_TRUE(shaded(160 + 51 + 20));
}

// The quality options for slower machines: each takes effect on the next frame.
TEST_F(DrawTest, QualityOptionsTurnShadowsOffScaleTheWorldAndLimitTheDistance) {
  LoadScene("s", [] {
    BuildSceneSeenFromAbove();
  });
  // Seen from above as in BoxCastsAShadowOnTheGround: the shadow right of the box.
  auto shadowDepth = [&] { return PixelFromBottom(160 - 20, 120).g - PixelFromBottom(160 + 20, 120).g; };
  const Color red{0.9f, 0.1f, 0.1f, 1};
  Frames(2);
  EXPECT_GT(shadowDepth(), 0.15f) << "with shadows";

  render->SetQuality({.shadows = false});
  Frames(1);
  EXPECT_LT(std::fabs(shadowDepth()), 0.03f) << "without shadows";

  render->SetQuality({.renderScale = 0.5f});
  Frames(1);
  ASSERT_EQ(render->LastFrame()->Width(), 320) << "the frame keeps the window's size";
  EXPECT_TRUE(Near(PixelFromBottom(160, 120), red));
  EXPECT_GT(shadowDepth(), 0.15f) << "at half scale";

  render->SetQuality({.drawDistance = 5.f});  // the box is 11 m away, the ground reaches nearer
  Frames(1);
  EXPECT_FALSE(Near(PixelFromBottom(160, 120), red));
}

// Under a sky, the far half of the draw distance fades into the horizon's haze by the depth
// along the view (a wall across it evenly); a camera clearing to a colour has none.
TEST_F(DrawTest, FarMeshesFadeIntoTheHorizonsHazeUnderASky) {
  const Color red{0.9f, 0.1f, 0.1f, 1}, haze{0.2f, 0.6f, 0.9f, 1};
  const struct {
    float depth;  // of the box's face, metres ahead
    CameraClearFlags clear;
    float share;  // of haze expected
  } cases[] = {
      {30, CameraClearFlags::Skybox, 0.f},
      {75, CameraClearFlags::Skybox, 0.5f},
      {90, CameraClearFlags::Skybox, 0.8f},
      {75, CameraClearFlags::SolidColor, 0.f},
  };
  render->SetQuality({.drawDistance = 100.f});  // haze from 50 m, all haze at 100
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.depth) + " m, clear " + std::to_string(static_cast<int>(c.clear)));
    LoadScene("s", [c, red, haze] {
      auto sky = std::make_shared<Material>(Color{0.1f, 0.2f, 0.8f, 1}, Shader::Skybox);
      sky->horizonColor = haze;
      RenderSettings::SetSkybox(sky);
      auto* camera = GameObject::Create("cam")->AddComponent<Camera>();
      camera->clearFlags = c.clear;
      camera->backgroundColor = Color::Black();
      // A wall of two large triangles across the view.
      GameObject* wall = CreatePrimitive(PrimitiveType::Box, "wall", std::make_shared<Material>(red, Shader::Unlit));
      wall->transform().SetPosition({0, 0, c.depth + 1});
      wall->transform().SetLocalScale({400, 400, 2});
    });
    Frames(2);
    const Color want{red.r + (haze.r - red.r) * c.share, red.g + (haze.g - red.g) * c.share, red.b + (haze.b - red.b) * c.share, 1};
    const Color got = PixelFromBottom(160, 120), corner = PixelFromBottom(10, 10);
    EXPECT_TRUE(Near(got, want, 0.05f)) << got.r << " " << got.g << " " << got.b;
    EXPECT_TRUE(Near(corner, want, 0.05f)) << "across the whole wall: " << corner.r << " " << corner.g << " " << corner.b;
  }
}

// One mesh of many boxes: `count` of side `size` from `first`, `step` apart.
std::shared_ptr<Mesh> BoxRow(int count, float size, Vector3 first, Vector3 step) {
  const Mesh& box = *Mesh::Box();
  auto m = std::make_shared<Mesh>();
  for (int i = 0; i < count; ++i) {
    const auto base = static_cast<std::uint32_t>(m->vertices.size());
    for (std::size_t v = 0; v < box.vertices.size(); ++v) {
      m->vertices.push_back(first + step * static_cast<float>(i) + box.vertices[v] * size);
      m->normals.push_back(box.normals[v]);
      m->uv.push_back(box.uv[v]);
    }
    for (std::uint32_t t : box.triangles) m->triangles.push_back(base + t);
  }
  m->MarkChanged();
  return m;
}

// A big merged mesh is drawn in parts: what is out of view, and pieces too small to cover a
// pixel, are not handed to the rasteriser; what is in view still shows.
TEST_F(DrawTest, MergedMeshesDrawOnlyTheirPartsInViewAndLargeEnough) {
  const Color red{0.9f, 0.1f, 0.1f, 1};
  auto scene = [&](std::shared_ptr<Mesh> mesh) {
    LoadScene("s", [mesh, red] {
      GameObject* cam = GameObject::Create("cam");
      auto* c = cam->AddComponent<Camera>();
      c->clearFlags = CameraClearFlags::SolidColor;
      c->backgroundColor = Color::Black();
      GameObject* row = GameObject::Create("row");
      row->AddComponent<MeshRenderer>(mesh, std::make_shared<Material>(red, Shader::Unlit));
    });
    Frames(2);
  };
  // 400 boxes in a line across the view 10 m ahead: about 16 of them are in it.
  scene(BoxRow(400, 0.8f, {-200, 0, 10}, {1, 0, 0}));
  EXPECT_TRUE(Near(PixelFromBottom(160, 120), red));
  EXPECT_GT(render->Stats().triangles, 16 * 12);
  EXPECT_LT(render->Stats().triangles, 400 * 12 / 4);
  // 200 boxes of 5 cm, 100 m ahead, less than a pixel each: none is drawn. The same boxes
  // 2 m ahead are (about 44 of them are in view).
  scene(BoxRow(200, 0.05f, {-7, 0, 100}, {0.07f, 0, 0}));
  EXPECT_EQ(render->Stats().triangles, 0);
  scene(BoxRow(200, 0.05f, {-7, 0, 2}, {0.07f, 0, 0}));
  EXPECT_GT(render->Stats().triangles, 40 * 12);
  EXPECT_TRUE(Near(PixelFromBottom(160, 120), red));
}

// As the view walks, the shadow map's square steps: it keeps the texels it still covers and
// draws only the strips it newly covers, and the picture is the one a map drawn afresh gives.
TEST_F(DrawTest, AWalkingViewDrawsOnlyTheNewStripsOfTheShadowMapAndLooksTheSame) {
  LoadScene("s", [] {
    BuildSmallScene(CameraClearFlags::Skybox);
    GameObject::Find("sun")->transform().SetEulerAngles({45, 60, 0});
    GameObject::Find("ground")->transform().SetLocalScale({400, 1, 400});
    auto lit = std::make_shared<Material>(Color{0.8f, 0.8f, 0.8f, 1});
    GameObject::Create("row")->AddComponent<MeshRenderer>(BoxRow(120, 1.5f, {-180, 0.75f, 4}, {3, 0, 0}), lit);
    for (int i = 0; i < 50; ++i)
      for (int j = 0; j < 9; ++j)
        CreatePrimitive(PrimitiveType::Box, "post", lit)->transform().SetPosition({-150 + 6.f * static_cast<float>(i), 1, -24 + 6.f * static_cast<float>(j)});
  });
  Transform& cam = GameObject::Find("cam")->transform();
  auto place = [&](float x, float z) {
    cam.SetPosition({x, 9, z - 12});
    cam.LookAt({x, 0, z});
  };
  place(-60, 0);
  Frames(12);  // the casters come to rest
  std::vector<int> drawn;  // casters drawn into the map, on the frames it changed
  for (int i = 0; i <= 30; ++i) {
    place(-60 + 2.5f * static_cast<float>(i), 6 * std::sin(0.3f * static_cast<float>(i)));
    Frames(1);
    if (render->Stats().shadowCasters > 0) drawn.push_back(render->Stats().shadowCasters);
  }
  const std::vector<std::uint8_t> walked = render->LastFrame()->Pixels();
  render->SetQuality({.shadows = false});  // the maps go; the next frame draws one afresh
  render->SetQuality({});
  Frames(1);
  const int whole = render->Stats().shadowCasters;
  // Each step draws the casters of its strips only (about a tenth of the square each; the
  // ground and the row in both strips of a diagonal step).
  EXPECT_GE(drawn.size(), 4u) << "the square stepped";
  for (int n : drawn) EXPECT_LT(n, whole / 3);
  const std::vector<std::uint8_t>& fresh = render->LastFrame()->Pixels();
  ASSERT_EQ(walked.size(), fresh.size());
  // Kept texels were drawn with the square where it was, so a shadow's edge may fall a hair
  // differently in a texel or two (a map moved the wrong way differs in thousands).
  EXPECT_LE(DifferingValues(walked, fresh), 30);
}

// A caster that never rests is drawn over a copy of the cached map that is copied again only
// where it changed: it leaves no trail, and resting casters keep their shadows around it.
TEST_F(DrawTest, AMovingCasterLeavesNoTrailOverTheCachedMap) {
  LoadScene("s", [] {
    BuildSceneSeenFromAbove();
    auto lit = std::make_shared<Material>(Color{0.8f, 0.8f, 0.8f, 1});
    for (int i = 0; i < 4; ++i) CreatePrimitive(PrimitiveType::Box, "post", lit)->transform().SetPosition({-6 + 4.f * static_cast<float>(i), 0.5f, 3});
  });
  Frames(12);
  Transform& mover = GameObject::Find("crate")->transform();
  for (int i = 0; i < 24; ++i) {
    mover.SetPosition({-6 + 0.5f * static_cast<float>(i), 1, 0.2f * static_cast<float>(i % 5)});
    Frames(1);
  }
  const std::vector<std::uint8_t> moved = render->LastFrame()->Pixels();
  render->SetQuality({.shadows = false});
  render->SetQuality({});
  Frames(1);  // afresh, the crate still moving
  const std::vector<std::uint8_t>& fresh = render->LastFrame()->Pixels();
  ASSERT_EQ(moved.size(), fresh.size());
  EXPECT_EQ(DifferingValues(moved, fresh), 0);
}

// The built-in round meshes are drawn with fewer sides the smaller they are on screen: a unit
// cylinder or sphere (0.87 m round) at 5 m is about 36 pixels across its radius here, at 14 m
// about 13, at 30 m about 6.
TEST_F(DrawTest, RoundMeshesLoseSidesWithDistance) {
  const struct {
    PrimitiveType type;
    float distance;
    int triangles;
  } cases[] = {
      {PrimitiveType::Cylinder, 5, 48}, {PrimitiveType::Cylinder, 14, 32}, {PrimitiveType::Cylinder, 30, 24},
      {PrimitiveType::Sphere, 5, 168},  {PrimitiveType::Sphere, 14, 100},  {PrimitiveType::Sphere, 30, 48},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " at " + std::to_string(c.distance) + " m");
    LoadScene("s", [c] {
      GameObject* cam = GameObject::Create("cam");
      auto* camera = cam->AddComponent<Camera>();
      camera->clearFlags = CameraClearFlags::SolidColor;
      CreatePrimitive(c.type, "round", std::make_shared<Material>(Color{0.9f, 0.1f, 0.1f, 1}, Shader::Unlit))
          ->transform().SetPosition({0, 0, c.distance});
    });
    Frames(2);
    EXPECT_EQ(render->Stats().triangles, c.triangles);
    EXPECT_TRUE(Near(PixelFromBottom(160, 120), {0.9f, 0.1f, 0.1f, 1}));
  }
}

// A mesh drawn once is placed, coloured and lit from uniforms by a program of its own; a mesh
// drawn more than once, from the instance buffer. Two boxes of one mesh and two of two
// meshes make the same picture, shadows and texture included.
TEST_F(DrawTest, AMeshDrawnAloneLooksAsTheSameMeshDrawnTwice) {
  auto frame = [&](bool shared) {
    LoadScene("s", [shared] {
      BuildSmallScene(CameraClearFlags::Skybox);
      GameObject::Find("crate")->SetActive(false);
      auto paint = std::make_shared<Material>(Color{0.9f, 0.8f, 0.2f, 1});
      paint->mainTexture = std::make_shared<Texture>(2, 2, std::vector<std::uint8_t>{255, 255, 255, 255, 200, 200, 200, 255,
                                                                                      200, 200, 200, 255, 255, 255, 255, 255});
      for (float x : {-1.5f, 1.5f}) {
        std::shared_ptr<const Mesh> mesh = shared || x < 0 ? Mesh::Box() : std::make_shared<Mesh>(*Mesh::Box());
        GameObject* box = GameObject::Create("box");
        box->AddComponent<MeshRenderer>(std::const_pointer_cast<Mesh>(mesh), paint);
        box->transform().SetPosition({x, 0.5f, 0});
        box->transform().SetEulerAngles({0, 30, 0});
      }
    });
    Frames(2);
    return render->LastFrame()->Pixels();
  };
  const std::vector<std::uint8_t> twice = frame(true), alone = frame(false);
  ASSERT_EQ(twice.size(), alone.size());
  int differing = 0, box = 0;
  for (std::size_t i = 0; i + 3 < twice.size(); i += 4) {
    for (int k = 0; k < 3; ++k) differing += std::abs(twice[i + k] - alone[i + k]) > 2 ? 1 : 0;
    box += twice[i] > 120 && twice[i + 1] > 100 && twice[i + 2] < 90 ? 1 : 0;  // the lit yellow
  }
  EXPECT_GT(box, 300);
  EXPECT_EQ(differing, 0);
}

// A camera on black before a row of boxes, named "row", drawn unlit in `colour`.
void ShowRow(std::shared_ptr<Mesh> mesh, Color colour) {
  GameObject* cam = GameObject::Create("cam");
  auto* c = cam->AddComponent<Camera>();
  c->clearFlags = CameraClearFlags::SolidColor;
  c->backgroundColor = Color::Black();
  GameObject::Create("row")->AddComponent<MeshRenderer>(std::move(mesh), std::make_shared<Material>(colour, Shader::Unlit));
}

// On a software rasteriser of two threads a pass is handed over in batches of triangles, the
// batch before waited for each time; a wall of boxes drawn over many batches still shows whole.
class FewThreadsDrawTest : public DrawTest {
 protected:
  void SetUp() override {
    if (const char* was = std::getenv("LP_NUM_THREADS")) saved_ = was;
    setenv("LP_NUM_THREADS", "2", 1);  // read when the window's context and renderer are made
    DrawTest::SetUp();
  }
  void TearDown() override {
    DrawTest::TearDown();
    if (saved_) setenv("LP_NUM_THREADS", saved_->c_str(), 1);
    else unsetenv("LP_NUM_THREADS");
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(FewThreadsDrawTest, AWallDrawnInManyBatchesShowsWhole) {
  const Color red{0.9f, 0.1f, 0.1f, 1};
  LoadScene("s", [red] {
    // Rows of 20 cm boxes 25 cm apart, 10 m ahead, over the whole view.
    auto wallRow = [](int row) { return BoxRow(64, 0.2f, {-8, -6 + 0.25f * static_cast<float>(row), 10}, {0.25f, 0, 0}); };
    ShowRow(wallRow(0), red);
    for (int row = 1; row < 48; ++row)
      GameObject::Create("wall")->AddComponent<MeshRenderer>(wallRow(row), std::make_shared<Material>(red, Shader::Unlit));
  });
  Frames(3);
  EXPECT_GT(render->Stats().triangles, 30000);
  EXPECT_GE(render->Stats().handovers, 7);
  // A metre at the boxes' faces is about 21 pixels: every row in view shows its middle box,
  // and the middle row every box in view.
  const float pixelsPerMetre = 120 / std::tan(30 * mathf::kDeg2Rad) / 9.9f;
  auto at = [&](float metres, int middle) { return static_cast<int>(std::lround(middle + metres * pixelsPerMetre)); };
  for (int row = 0; row < 48; ++row)
    if (int y = at(-6 + 0.25f * static_cast<float>(row), 120); y > 3 && y < 237) {
      EXPECT_TRUE(Near(PixelFromBottom(160, y), red)) << "row " << row;
    }
  for (int box = 0; box < 64; ++box)
    if (int x = at(-8 + 0.25f * static_cast<float>(box), 160); x > 3 && x < 317) {
      EXPECT_TRUE(Near(PixelFromBottom(x, 120), red)) << "box " << box;
    }
}

// A draw-only mesh lets its arrays go once drawn; the renderer's copy is then the only one, so
// it stays while the mesh is hidden for longer than unused copies are kept, and goes with the
// mesh.
TEST_F(DrawTest, ADrawOnlyMeshKeepsItsOnlyCopyWhileItLivesAndNoLonger) {
  const Color red{0.9f, 0.1f, 0.1f, 1};
  std::weak_ptr<Mesh> watch;
  LoadScene("s", [&watch, red] {
    std::shared_ptr<Mesh> mesh = BoxRow(400, 0.8f, {-200, 0, 10}, {1, 0, 0});
    mesh->drawOnly = true;
    watch = mesh;
    ShowRow(std::move(mesh), red);
  });
  Frames(2);
  ASSERT_FALSE(watch.expired());
  EXPECT_TRUE(watch.lock()->vertices.empty());
  EXPECT_TRUE(Near(PixelFromBottom(160, 120), red));
  const int held = render->Stats().meshCopies;
  GameObject* row = GameObject::Find("row");
  row->SetActive(false);
  Frames(400);
  row->SetActive(true);
  Frames(2);
  EXPECT_TRUE(Near(PixelFromBottom(160, 120), red));
  Destroy(row);
  Frames(121);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(render->Stats().meshCopies, held - 1);
}

// A draw-only mesh that lets its arrays go before it is ever drawn is made again by its
// rebuild when first drawn, and draws as it would have.
TEST_F(DrawTest, ADrawOnlyMeshReleasedBeforeItsFirstDrawIsRebuiltForIt) {
  const Color red{0.9f, 0.1f, 0.1f, 1};
  std::weak_ptr<Mesh> watch;
  int rebuilds = 0;
  LoadScene("s", [&watch, &rebuilds, red] {
    std::shared_ptr<Mesh> mesh = BoxRow(400, 0.8f, {-200, 0, 10}, {1, 0, 0});
    mesh->drawOnly = true;
    mesh->rebuild = [&rebuilds](Mesh& into) {
      ++rebuilds;
      const std::shared_ptr<Mesh> again = BoxRow(400, 0.8f, {-200, 0, 10}, {1, 0, 0});
      into.vertices = again->vertices;
      into.normals = again->normals;
      into.uv = again->uv;
      into.triangles = again->triangles;
    };
    const Bounds before = mesh->GetBounds();
    EXPECT_TRUE(mesh->ReleaseUntilDrawn());
    EXPECT_TRUE(mesh->vertices.empty());
    EXPECT_TRUE(mesh->HasGeometry());
    EXPECT_FLOAT_EQ(mesh->GetBounds().extents.x, before.extents.x);
    watch = mesh;
    ShowRow(std::move(mesh), red);
  });
  Frames(2);
  EXPECT_EQ(rebuilds, 1);
  EXPECT_TRUE(Near(PixelFromBottom(160, 120), red));
  ASSERT_FALSE(watch.expired());
  EXPECT_TRUE(watch.lock()->vertices.empty());  // let go again once the renderer holds its copy
  EXPECT_FALSE(watch.lock()->rebuild);
}

TEST_F(DrawTest, QuadsAndTextLandWherePlaced) {
  LoadScene("s", [] { BuildSmallScene(CameraClearFlags::SolidColor); });
  GameObject::Find("crate")->SetActive(false);
  GameObject::Find("ground")->SetActive(false);
  const PixelRect textBox{150, 100, 160, 60};
  render->AddOverlay([&](Painter& p) {
    p.DrawQuad({20, 30, 100, 50}, {1, 1, 0, 1});
    p.DrawText("KELVORA", textBox, 36, Color::White(), HorizontalAlign::Center, VerticalAlign::Middle);
  });
  Frames(2);
  EXPECT_TRUE(Near(PixelFromBottom(21, 31), {1, 1, 0, 1}));
  EXPECT_TRUE(Near(PixelFromBottom(118, 78), {1, 1, 0, 1}));
  EXPECT_TRUE(Near(PixelFromBottom(122, 55), Color::Black()));
  EXPECT_TRUE(Near(PixelFromBottom(70, 82), Color::Black()));
  int inside = 0, outside = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 140; x < 320; ++x) {
      bool white = PixelFromBottom(x, y).r > 0.7f && PixelFromBottom(x, y).b > 0.7f;
      if (!white) continue;
      (textBox.Contains({static_cast<float>(x), static_cast<float>(y)}) ? inside : outside)++;
    }
  EXPECT_GT(inside, 150);
  EXPECT_EQ(outside, 0);
}

TEST_F(DrawTest, CaptureWritesTheFrameAsJpeg) {
  TempDir dir;
  LoadScene("s", [] { BuildSmallScene(CameraClearFlags::Skybox); });
  Frames(1);
  auto path = dir.Path() / "screenshot.jpg";
  ScreenCapture::CaptureScreenshot(path);
  Frames(1);
  auto shot = Texture::FromFile(path);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Width(), 320);
  EXPECT_EQ(shot->Height(), 240);
  std::set<std::uint32_t> colours;
  for (int y = 0; y < 240; y += 8)
    for (int x = 0; x < 320; x += 8) colours.insert(shot->PixelAt(x, y) & 0xE0E0E000u);  // coarse: JPEG noise aside
  EXPECT_GE(colours.size(), 3u);
}

// Records what the platform delivers.
class EventRecorder : public Behaviour {
 public:
  std::vector<std::string>* out = nullptr;
  void OnApplicationPause(bool paused) override { out->push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { out->push_back(focused ? "focus" : "blur"); }
  void OnApplicationQuit() override { out->push_back("quit"); }
  void Update() override {
    if (Input::GetMouseButtonDown(0)) {
      Vector2 p = Input::MousePosition();
      out->push_back("down " + std::to_string(static_cast<int>(p.x * 10)) + "," + std::to_string(static_cast<int>(p.y * 10)));
    }
    if (Input::GetMouseButtonUp(0)) out->push_back("up");
    if (Input::GetKeyDown(Key::Escape)) out->push_back("back");
  }
};

class PlatformEventTest : public DisplayTest {
 protected:
  void SetUp() override {
    OpenWindow(320, 240);
    LoadScene("s", [this] { GameObject::Create("rec")->AddComponent<EventRecorder>()->out = &events; });
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);  // a known starting point
    Frames(3);
    events.clear();
  }
  std::vector<std::string> events;
};

TEST_F(PlatformEventTest, WindowChangesBecomePauseFocusAndQuit) {
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);  // still the same pause
  Frames(1);
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  Frames(1);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Frames(1);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frames(1);
  EXPECT_FALSE(engine->QuitRequested());
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  Frames(1);
  // Other windows on the same display may move the real focus meanwhile; ours must be there,
  // in order, and pause and quit exactly once.
  std::vector<std::string> expected{"pause", "resume", "blur", "focus", "quit"};
  auto at = events.begin();
  for (const auto& e : expected) {
    at = std::find(at, events.end(), e);
    ASSERT_NE(at, events.end()) << "missing " << e;
  }
  EXPECT_EQ(std::count(events.begin(), events.end(), "pause"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "quit"), 1);
  EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(PlatformEventTest, MouseClicksAndEscapeArriveAsInput) {
  PushClick(30, 40, true);
  Frames(2);
  PushClick(30, 40, false);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = window->Id();
  key.key.state = SDL_PRESSED;
  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
  Frames(2);
  // Window point (30, 40) from the top-left is pixel centre (30.5, 199.5) from the bottom-left.
  EXPECT_EQ(events, (std::vector<std::string>{"down 305,1995", "up", "back"}));
}

}  // namespace
}  // namespace kel::test
