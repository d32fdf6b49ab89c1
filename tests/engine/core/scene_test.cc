// Scene loading: deferred to the end of the frame, in the documented order.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/engine_fixture.h"

namespace kel::test {
namespace {

// Registers two scenes whose builders each create a recorder. The recorders, the second builder
// and the load and unload events write to one journal, so a single list shows the order of a whole
// scene change. SetUp loads the first scene, runs a frame to get its start-up hooks over, then
// clears the journal, so a test begins with only its own entries.
class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    SceneManager::AddToBuild("First", [this] {
      GameObject::Create("old")->AddComponent<Recorder>(&journal, "old");
    });
    SceneManager::AddToBuild("Second", [this] {
      journal.push_back("build");
      GameObject::Create("new")->AddComponent<Recorder>(&journal, "new");
    });
    SceneManager::SceneUnloaded().Add([this](const Scene& s) { journal.push_back("unloaded:" + s.name); });
    SceneManager::SceneLoaded().Add([this](const Scene& s) { journal.push_back("loaded:" + s.name); });
    engine->LoadSceneNow("First");
    Frames(1);
    journal.clear();
  }
  Journal journal;
};

TEST_F(SceneTest, LoadTakesEffectAtEndOfFrameInOrder) {
  Recorder* old = GameObject::Find("old")->GetComponent<Recorder>();
  old->onUpdate = [](Recorder& self) {
    SceneManager::LoadScene("Second");
    self.onUpdate = nullptr;
  };
  Frames(1);
  // The load is asked for inside Update, yet the old scene is taken down only after it. The new
  // object wakes before the loaded event, but its Start waits for the next frame.
  EXPECT_EQ(journal, (Journal{"old:Update", "old:OnDisable", "old:OnDestroy", "unloaded:First", "build",
                              "new:Awake", "new:OnEnable", "loaded:Second"}));
  // Build indices count from 0 in the order of AddToBuild, so "Second" is 1.
  EXPECT_EQ(SceneManager::GetActiveScene(), (Scene{"Second", 1}));
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (Journal{"new:Start", "new:Update"}));
}

TEST_F(SceneTest, LoadByIndexAndUnknownNames) {
  SceneManager::LoadScene("Nowhere");
  EXPECT_TRUE(log.Contains("SCENE: Scene 'Nowhere' is not in the build list"));
  SceneManager::LoadScene(7);
  EXPECT_TRUE(log.Contains("SCENE: No scene at build index 7"));
  // The two failed requests must not stand in the way of this valid one.
  SceneManager::LoadScene(1);
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
  EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 2);
}

TEST_F(SceneTest, ListenerWithDestroyedOwnerIsDropped) {
  GameObject* owner = GameObject::Create("listener");
  // Keeps the owner alive through the first load; otherwise the listener would go with the old
  // scene.
  DontDestroyOnLoad(owner);
  int calls = 0;
  // The owner's id ties the listener's life to that object.
  SceneManager::SceneLoaded().Add([&](const Scene&) { ++calls; }, owner->Id());
  SceneManager::LoadScene("Second");
  Frames(1);
  Destroy(owner);
  Frames(1);
  SceneManager::LoadScene("First");
  Frames(1);
  // Only the load of "Second" counts; by the load of "First" the owner was gone.
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace kel::test
