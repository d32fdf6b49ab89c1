// The order and rules of the component lifecycle, checked as whole call sequences.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/engine_fixture.h"

namespace kel::test {
namespace {

// The recorders of a test write "name:Hook" lines into the one shared journal, so a comparison
// checks the order across objects as well as which calls were made. Tests clear it once the set-up
// calls are of no interest.
class LifecycleTest : public EngineTest {
 protected:
  // The active state is set before the recorder is added: on an inactive object it then stays
  // silent, while on an active one in a loaded scene Awake and OnEnable run within this call.
  Recorder* Add(const std::string& name, bool active = true) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(active);
    return go->AddComponent<Recorder>(&journal, name);
  }
  Journal journal;
};

// Each object gets Awake and OnEnable together before the next one's turn, and this happens in
// LoadScene, before any frame. Start then runs for both ahead of the first Update. The inactive
// object leaves no line at all.
TEST_F(LifecycleTest, SceneObjectsAwakeInBuildOrderAndStartBeforeFirstUpdate) {
  LoadScene("Order", [this] {
    Add("a");
    Add("b");
    Add("hidden", false);
  });
  EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
  journal.clear();
  Frames(2);
  EXPECT_EQ(journal, (Journal{"a:Start", "b:Start", "a:Update", "b:Update", "a:Update", "b:Update"}));
}

// The result tells the failures apart: -1 would mean that Awake never ran, 0 that it ran before
// the builder had set the value.
TEST_F(LifecycleTest, BuilderValuesAreSetBeforeAwake) {
  struct Reader : Behaviour {
    int value = 0;
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
  };
  Reader* reader = nullptr;
  LoadScene("Values", [&] {
    reader = GameObject::Create("r")->AddComponent<Reader>();
    reader->value = 7;  // an editor value, set after creation
  });
  EXPECT_EQ(reader->seenInAwake, 7);
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
  LoadScene("Empty");
  Recorder* r = Add("late", false);
  Frames(1);
  EXPECT_TRUE(journal.empty());
  r->gameObject().SetActive(true);
  Frames(1);
  // Off and on again with no frame between: OnDisable and OnEnable follow at once, but Awake and
  // Start are not repeated.
  r->gameObject().SetActive(false);
  r->gameObject().SetActive(true);
  EXPECT_EQ(journal, (Journal{"late:Awake", "late:OnEnable", "late:Start", "late:Update",
                              "late:OnDisable", "late:OnEnable"}));
}

// The child awakes inside the spawner's Update, yet its Start waits for the next frame, where it
// comes before every Update, the spawner's included.
TEST_F(LifecycleTest, ObjectCreatedDuringUpdateGetsItsFirstUpdateNextFrame) {
  LoadScene("Spawn");
  Recorder* spawner = Add("spawner");
  bool spawned = false;
  spawner->onUpdate = [&](Recorder&) {
    // The callback runs on each Update; without the flag the second frame would create another
    // child.
    if (!spawned) {
      spawned = true;
      Add("child");
    }
  };
  Frames(2);
  EXPECT_EQ(journal, (Journal{"spawner:Awake", "spawner:OnEnable", "spawner:Start", "spawner:Update",
                              "child:Awake", "child:OnEnable", "child:Start", "spawner:Update",
                              "child:Update"}));
}

// OnDisable comes at once, from within the first behaviour's Update, and the second loses the turn
// it still had in that frame.
TEST_F(LifecycleTest, DisablingALaterBehaviourDuringUpdateSkipsItsUpdate) {
  LoadScene("Skip");
  Recorder* first = Add("first");
  Recorder* second = Add("second");
  Frames(1);
  journal.clear();
  first->onUpdate = [second](Recorder&) { second->SetEnabled(false); };
  Frames(1);
  EXPECT_EQ(journal, (Journal{"first:Update", "second:OnDisable"}));
}

// Enabling or activating during Update: a behaviour further on is updated in the same frame, one
// already passed from the next frame on; those in between keep their turn.
TEST_F(LifecycleTest, EnablingDuringUpdateReachesLaterBehavioursInTheSameFrame) {
  LoadScene("Enable");
  Recorder* early = Add("early");
  Recorder* first = Add("first");
  Add("middle");
  Recorder* later = Add("later");
  Recorder* hidden = Add("hidden");
  // Lets all five start, so no Start lines mix into the sequence below.
  Frames(1);
  early->SetEnabled(false);
  later->SetEnabled(false);
  hidden->gameObject().SetActive(false);
  journal.clear();
  first->onUpdate = [&](Recorder& self) {
    early->SetEnabled(true);
    later->SetEnabled(true);
    hidden->gameObject().SetActive(true);
    // Makes the switch a one-time event; the second frame then shows the settled order.
    self.onUpdate = nullptr;
  };
  Frames(2);
  // The first frame runs up to the first hidden:Update. `early` stands before `first` in the walk
  // and was already passed, so its Update opens the second frame.
  EXPECT_EQ(journal, (Journal{"first:Update", "early:OnEnable", "later:OnEnable", "hidden:OnEnable", "middle:Update",
                              "later:Update", "hidden:Update", "early:Update", "first:Update", "middle:Update",
                              "later:Update", "hidden:Update"}));
}

// `second` comes later in the walk but gets no Update in the frame that destroys it, only
// OnDisable and OnDestroy. The Ref made beforehand reads as empty afterwards.
TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
  LoadScene("Destroy");
  Recorder* first = Add("first");
  Recorder* second = Add("second");
  Frames(1);
  journal.clear();
  Ref<Recorder> ref(second);
  first->onUpdate = [second](Recorder& self) {
    Destroy(&second->gameObject());
    // The callback must not run again: in the next frame the captured pointer would lead to a
    // destroyed recorder.
    self.onUpdate = nullptr;
  };
  Frames(1);
  EXPECT_EQ(journal, (Journal{"first:Update", "second:OnDisable", "second:OnDestroy"}));
  EXPECT_FALSE(ref);
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (Journal{"first:Update"}));
}

// Only the parent is destroyed, and outside a frame; the next frame clears both. The scene holds
// nothing else, so the object count falls to 0.
TEST_F(LifecycleTest, DestroyedChildrenGoWithTheirParent) {
  LoadScene("Tree");
  Recorder* parent = Add("parent");
  Recorder* child = Add("child");
  child->transform().SetParent(&parent->transform());
  Ref<GameObject> childRef(&child->gameObject());
  Destroy(&parent->gameObject());
  Frames(1);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(engine->ObjectCount(), 0u);
}

// Awake depends on the object being active, while OnEnable, Start and Update also need the
// behaviour enabled. It is switched off inside the builder, before Awake has run.
TEST_F(LifecycleTest, DisabledBehaviourAwakesButDoesNotStartOrUpdate) {
  LoadScene("Disabled", [this] { Add("off")->SetEnabled(false); });
  Frames(2);
  EXPECT_EQ(journal, (Journal{"off:Awake"}));
}

// Each frame hook walks only the behaviours that have it; one without it is dropped from that
// walk, and the others keep their order as behaviours come and go.
TEST_F(LifecycleTest, FrameHooksReachTheirBehavioursInOrderAsTheyComeAndGo) {
  // Has LateUpdate but no Update, so it must appear in one walk and not in the other. Its journal
  // has to be set before the first frame, since the hook uses it unchecked.
  struct LateOnly : Behaviour {
    Journal* journal = nullptr;
    void LateUpdate() override { journal->push_back("late:LateUpdate"); }
  };
  LoadScene("Hooks");
  Recorder* a = Add("a");
  GameObject::Create("late")->AddComponent<LateOnly>()->journal = &journal;
  Recorder* b = Add("b");
  // Recorders journal LateUpdate only when asked to, which keeps the other tests' sequences short.
  a->recordLate = b->recordLate = true;
  Frames(2);
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (Journal{"a:Update", "b:Update", "a:LateUpdate", "late:LateUpdate", "b:LateUpdate"}));
  Destroy(&b->gameObject());
  Recorder* c = Add("c");
  c->recordLate = true;
  // Takes in c's Start and b's removal, so that the next frame shows only the settled walks: c
  // comes last in both.
  Frames(1);
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (Journal{"a:Update", "c:Update", "a:LateUpdate", "late:LateUpdate", "c:LateUpdate"}));
}

TEST_F(LifecycleTest, AWaitingBehaviourStartsInTheFrameAfterItIsEnabled) {
  LoadScene("Waiting");
  Recorder* off = Add("off");
  // Disabled before any frame has run, so OnEnable has been called but Start is still owed. The
  // child is in the same position through its inactive parent, and three frames must not start
  // either.
  off->SetEnabled(false);
  Recorder* child = Add("child");
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  child->transform().SetParent(&parent->transform());
  Frames(3);
  journal.clear();
  off->SetEnabled(true);
  Frames(1);
  parent->SetActive(true);
  Frames(1);
  // The first three lines are one frame. In the next, the child's Start precedes off:Update
  // although `off` stands earlier: starts come before updates.
  EXPECT_EQ(journal, (Journal{"off:OnEnable", "off:Start", "off:Update", "child:OnEnable", "child:Start", "off:Update",
                              "child:Update"}));
}

// Switching an object on and off during Update: a lamp with no frame hooks of its own changes
// no one's calls, and a behaviour under it goes, and comes back in the same frame when it is
// later in the walk.
TEST_F(LifecycleTest, AnObjectSwitchedDuringUpdateTakesItsBehavioursAlongAndNoOneElse) {
  struct Lamp : Behaviour {};
  LoadScene("Lamps");
  Recorder* a = Add("a");
  GameObject* lamp = GameObject::Create("lamp");
  lamp->AddComponent<Lamp>();
  GameObject* bare = GameObject::Create("bare");
  bare->AddComponent<Lamp>();
  Recorder* k = Add("k");
  k->transform().SetParent(&lamp->transform());
  Add("b");
  // Flips both objects on each frame. The two frames run before the journal is cleared switch them
  // off and on again, so the recorded pair begins with them active: off in the first, back on in
  // the second.
  a->onUpdate = [&](Recorder&) {
    lamp->SetActive(!lamp->ActiveSelf());
    bare->SetActive(!bare->ActiveSelf());
  };
  Frames(2);
  journal.clear();
  Frames(2);
  // `k` was created after `a`, so its turn is still to come when the lamp returns and it updates
  // in that same frame. `bare` holds only a hookless behaviour and leaves no trace.
  EXPECT_EQ(journal, (Journal{"a:Update", "k:OnDisable", "b:Update", "a:Update", "k:OnEnable", "k:Update", "b:Update"}));
}

// The calls come at once, parent first, without a frame. The child's own flag stays set: it is
// inactive only through its parent.
TEST_F(LifecycleTest, DeactivatingParentDisablesChildren) {
  LoadScene("Nest");
  Recorder* parent = Add("p");
  Recorder* child = Add("c");
  child->transform().SetParent(&parent->transform());
  journal.clear();
  parent->gameObject().SetActive(false);
  EXPECT_FALSE(child->gameObject().ActiveInHierarchy());
  EXPECT_TRUE(child->gameObject().ActiveSelf());
  EXPECT_EQ(journal, (Journal{"p:OnDisable", "c:OnDisable"}));
}

// Posted events wait for the next frame and are delivered before Start and Update, each to all
// behaviours before the next event's turn. Disabled behaviours hear them too, and the frame that
// delivers the quit still runs its Update.
TEST_F(LifecycleTest, PlatformEventsReachEveryBehaviourNextFrame) {
  LoadScene("Events");
  Add("a");
  Add("off")->SetEnabled(false);
  journal.clear();
  engine->PostApplicationPause(true);
  engine->PostApplicationFocus(false);
  EXPECT_TRUE(journal.empty());
  Frames(1);
  EXPECT_EQ(journal, (Journal{"a:Pause", "off:Pause", "a:Unfocus", "off:Unfocus", "a:Start", "a:Update"}));
  journal.clear();
  engine->PostQuit();
  Frames(1);
  EXPECT_EQ(journal, (Journal{"a:Quit", "off:Quit", "a:Update"}));
  EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(LifecycleTest, FixedUpdateRunsOnScaledTime) {
  LoadScene("Fixed");
  Recorder* r = Add("f");
  r->recordFixed = true;
  int fixedSteps = 0;
  // 1 s of frames at time scale 1 gives 50 steps of 0.02 s.
  Frames(1);
  journal.clear();
  // One step more or less is allowed, since the second need not begin or end exactly on a step.
  RunFor(1.0);
  for (auto& line : journal) fixedSteps += line == "f:FixedUpdate";
  EXPECT_NEAR(fixedSteps, 50, 1);
  journal.clear();
  // At scale 0 no scaled time builds up, so no fixed step falls due, while Update still runs once
  // in each of the 30 frames.
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "f:FixedUpdate"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "f:Update"), 30);
}

}  // namespace
}  // namespace kel::test
