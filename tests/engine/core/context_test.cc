// Process state lives with the engine: a second engine in the same process starts as the
// first did, and what the executable sets up before an engine is that engine's.
#include "engine/core/context.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/render/render.h"
#include "engine/ui/screen.h"
#include "tests/support/temp_dir.h"

namespace kel {
namespace {

// What a run finds when its engine starts, and what it draws from a seeded generator.
struct Found {
  int screenWidth = 0, screenHeight = 0;
  float ambientRed = 0, shadowDistance = 0;
  bool skybox = false, store = false, urlHandled = false, reachabilityOverridden = false;
  std::string product, version;
  float volume = 0;
  std::vector<int> draws;
  std::size_t objects = 0;
  bool operator==(const Found&) const = default;
};

bool handledByProbe = false;

Found OneRun(const std::filesystem::path& data) {
  auto store = PreferenceStore::OpenInMemory();  // outlives the engine, as the executable's does
  Engine engine({.clock = std::make_unique<VirtualClock>()});
  Found found;
  found.screenWidth = Screen::Width();
  found.screenHeight = Screen::Height();
  found.ambientRed = RenderSettings::AmbientLight().r;
  found.shadowDistance = RenderSettings::ShadowDistance();
  found.skybox = RenderSettings::Skybox() != nullptr;
  found.store = PreferenceStore::HasCurrent();
  handledByProbe = false;
  Application::OpenURL("probe:before");  // a handler left by an earlier run would take it
  found.urlHandled = handledByProbe;
  found.product = Application::ProductName();
  found.version = Application::Version();
  found.volume = AudioListener::Volume();
  found.objects = engine.ObjectCount();
  Random::InitState(7);
  for (int i = 0; i < 4; ++i) found.draws.push_back(Random::Range(0, 1000));

  // The run changes everything it can reach.
  Application::SetSchemeHandler("probe", [](std::string_view) { handledByProbe = true; });
  Application::Configure({.version = "9.9", .productName = "Probe", .persistentDataPath = data});
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  Screen::SetSize(320, 200);
  RenderSettings::SetAmbientLight(Color::White());
  RenderSettings::SetSkybox(std::make_shared<Material>(Color::White(), Shader::Skybox));
  RenderSettings::SetShadowDistance(5.f);
  PreferenceStore::SetCurrent(store.get());
  PreferenceStore::Current().SetInt("runs", 1);
  AudioListener::SetVolume(0.f);
  SceneManager::AddToBuild("Probe", [] { GameObject::Create("Thing"); });
  engine.LoadSceneNow("Probe");
  engine.RunFrame();
  return found;
}

TEST(ContextTest, ASecondEngineStartsAsTheFirstDid) {
  SetUpContext().Clear();
  test::TempDir data;
  const Found first = OneRun(data.Path());
  const Found second = OneRun(data.Path());
  EXPECT_EQ(first, second);
  // … and what both found are the defaults.
  EXPECT_EQ(first.screenWidth, Screen::kHeadlessWidth);
  EXPECT_EQ(first.screenHeight, Screen::kHeadlessHeight);
  EXPECT_FALSE(first.skybox);
  EXPECT_FALSE(first.store);
  EXPECT_EQ(first.product, "");
  EXPECT_EQ(first.volume, 1.f);
  EXPECT_EQ(first.objects, 0u);
  EXPECT_FALSE(first.urlHandled);
}

TEST(ContextTest, WhatIsSetUpBeforeTheEngineIsTheEnginesAndGoesWithIt) {
  SetUpContext().Clear();
  Application::Configure({.productName = "SetUp", .persistentDataPath = "/nonexistent/setup"});
  Screen::SetSize(640, 480);
  {
    Engine engine({.clock = std::make_unique<VirtualClock>()});
    EXPECT_EQ(Application::ProductName(), "SetUp");
    EXPECT_EQ(Screen::Width(), 640);
  }
  EXPECT_EQ(Application::ProductName(), "");
  EXPECT_EQ(Screen::Width(), Screen::kHeadlessWidth);
}

TEST(ContextTest, ASlotLeftByAnEarlierEngineReadsNullInTheNext) {
  static Ref<GameObject> slot;  // as the design's static instance slots are
  {
    Engine engine({.clock = std::make_unique<VirtualClock>()});
    slot = GameObject::Create("First");
    ASSERT_TRUE(slot);
  }
  EXPECT_FALSE(slot);
  Engine engine({.clock = std::make_unique<VirtualClock>()});
  for (int i = 0; i < 8; ++i) GameObject::Create("Later");  // the freed handles are taken again
  EXPECT_FALSE(slot);
  EXPECT_EQ(slot.Get(), nullptr);
}

// A state that records its going, and reads another state while it goes.
struct Journal {
  std::vector<std::string> gone;
};
Journal* journal = nullptr;
struct First {
  ~First() { journal->gone.push_back("first"); }
};
struct Second {
  Context* in = nullptr;
  ~Second() { journal->gone.push_back(in->Has<First>() ? "second, first still there" : "second alone"); }
};

TEST(ContextTest, StatesGoInTheReverseOrderOfTheirMaking) {
  Journal seen;
  journal = &seen;
  {
    Context context;
    context.Get<First>();
    context.Get<Second>().in = &context;
    EXPECT_TRUE(context.Has<First>());
    EXPECT_FALSE(context.Has<Journal>());
    context.Clear();
    EXPECT_FALSE(context.Has<First>());
  }
  EXPECT_EQ(seen.gone, (std::vector<std::string>{"second, first still there", "first"}));
  journal = nullptr;
}

}  // namespace
}  // namespace kel
