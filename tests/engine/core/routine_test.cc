// Routines and delayed calls on the virtual clock (1/60 s frames).
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "tests/support/engine_fixture.h"

namespace kel::test {
namespace {

using Journal = std::vector<std::string>;

// Routines are free functions with by-value parameters, as game code writes them.
Routine WaitScaled(Journal* j, float seconds) {
  j->push_back("begin");
  co_await WaitForSeconds(seconds);
  // The frame number in the entry lets a test check on which frame the wait ended.
  j->push_back("scaled@" + std::to_string(Time::FrameCount()));
}

Routine WaitReal(Journal* j, float seconds) {
  co_await WaitForSecondsRealtime(seconds);
  j->push_back("real@" + std::to_string(Time::FrameCount()));
}

Routine Inner(Journal* j) {
  j->push_back("inner-begin");
  co_await NextFrame();
  j->push_back("inner-end@" + std::to_string(Time::FrameCount()));
}

Routine Outer(Journal* j) {
  j->push_back("outer-begin");
  // Inner's body starts within this await, and this routine goes on in the frame in which Inner
  // ends.
  co_await Inner(j);
  j->push_back("outer-after@" + std::to_string(Time::FrameCount()));
}

Routine FramesAndEnd(Journal* j) {
  co_await NextFrame();
  j->push_back("next@" + std::to_string(Time::FrameCount()));
  co_await EndOfFrame();
  j->push_back("eof@" + std::to_string(Time::FrameCount()));
}

struct Flag : Pollable {
  bool done = false;
  bool IsDone() const override { return done; }
};

Routine AwaitFlag(Journal* j, const Flag* flag) {
  // The flag belongs to the test and is held by pointer, so it must live as long as the wait.
  co_await WaitFor(*flag);
  j->push_back("flag@" + std::to_string(Time::FrameCount()));
}

struct Host : Behaviour {
  int calls = 0;
  Host() {
    // Invoke and InvokeRepeating are given the name "Tick", which is tied to the method here.
    RegisterMessage("Tick", &Host::Tick);
  }
  void Tick() { ++calls; }
};

class RoutineTest : public EngineTest {
 protected:
  void SetUp() override {
    LoadScene("Routines");
    host = GameObject::Create("host")->AddComponent<Host>();
  }
  Host* host = nullptr;
  Journal j;
};

TEST_F(RoutineTest, ScaledWaitEndsAfterItsSecondsAndHoldsAtTimeScaleZero) {
  host->StartCoroutine(WaitScaled(&j, 0.5f));
  EXPECT_EQ(j, (Journal{"begin"}));  // the body runs at once up to the wait
  // The scale changes after the wait has begun, so the wait must follow scaled time as it passes
  // and not a real end time fixed at the start.
  Time::SetTimeScale(0);
  RunFor(2.0);
  EXPECT_EQ(j.size(), 1u);
  Time::SetTimeScale(1);
  RunFor(0.5);
  EXPECT_EQ(j, (Journal{"begin", "scaled@150"}));  // 120 paused frames, then 30 frames of 1/60 s
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTimeScale) {
  Time::SetTimeScale(0);
  host->StartCoroutine(WaitReal(&j, 0.5f));
  RunFor(0.5);
  // 0.5 s of 1/60 s frames is 30 frames, although scaled time stood still.
  EXPECT_EQ(j, (Journal{"real@30"}));
}

TEST_F(RoutineTest, NestedRoutineReturnsToItsCaller) {
  host->StartCoroutine(Outer(&j));
  EXPECT_EQ(j, (Journal{"outer-begin", "inner-begin"}));
  Frames(1);
  EXPECT_EQ(j, (Journal{"outer-begin", "inner-begin", "inner-end@1", "outer-after@1"}));
}

TEST_F(RoutineTest, NextFrameThenEndOfFrame) {
  host->StartCoroutine(FramesAndEnd(&j));
  Frames(2);
  // Waiting for the end of the frame from within frame 1 resumes in frame 1, not in frame 2. The
  // second frame shows that nothing more arrives.
  EXPECT_EQ(j, (Journal{"next@1", "eof@1"}));
}

TEST_F(RoutineTest, PollableWaitResumesTheFrameAfterItIsDone) {
  Flag flag;
  host->StartCoroutine(AwaitFlag(&j, &flag));
  Frames(3);
  EXPECT_TRUE(j.empty());
  // Set between frames 3 and 4, so frame 4 is the first that can see it.
  flag.done = true;
  Frames(1);
  EXPECT_EQ(j, (Journal{"flag@4"}));
}

TEST_F(RoutineTest, OwnerDestroyedMidWaitStopsTheRoutine) {
  host->StartCoroutine(WaitScaled(&j, 0.1f));
  Destroy(&host->gameObject());
  Frames(1);
  RunFor(1.0);
  EXPECT_EQ(j, (Journal{"begin"}));
  // A quiet journal could also mean a routine held forever; the count shows that it was removed.
  EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingOwnerStopsItsRoutines) {
  host->StartCoroutine(WaitScaled(&j, 0.1f));
  host->gameObject().SetActive(false);
  // Active again at once, yet the routine stays stopped: deactivation ends it and does not merely
  // pause it.
  host->gameObject().SetActive(true);
  RunFor(1.0);
  EXPECT_EQ(j, (Journal{"begin"}));
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
  host->gameObject().SetActive(false);
  EXPECT_FALSE(host->StartCoroutine(WaitScaled(&j, 0.1f)));
  // Not even "begin" is there, so a refused routine does not run up to its first wait.
  EXPECT_TRUE(j.empty());
}

TEST_F(RoutineTest, InvokeAndInvokeRepeatingOnScaledTime) {
  host->Invoke("Tick", 0.5f);
  // 0.45 s is 27 frames and the call is due at about frame 30; the next 0.1 s carries the clock
  // past it.
  RunFor(0.45);
  EXPECT_EQ(host->calls, 0);
  RunFor(0.1);
  EXPECT_EQ(host->calls, 1);
  RunFor(1.0);
  EXPECT_EQ(host->calls, 1);

  host->InvokeRepeating("Tick", 0.f, 0.25f);
  RunFor(1.0);  // at 0, 0.25, 0.5, 0.75 and 1.0 s
  // Takes off the one call made by Invoke above. The tolerance of 1 allows for rounding, which can
  // put the call due at 1.0 s on either side of the last frame.
  EXPECT_NEAR(host->calls - 1, 5, 1);
  EXPECT_TRUE(host->IsInvoking("Tick"));
  host->CancelInvoke("Tick");
  int before = host->calls;
  RunFor(1.0);
  EXPECT_EQ(host->calls, before);
}

TEST_F(RoutineTest, InvokeHoldsWhilePaused) {
  host->Invoke("Tick", 0.2f);
  Time::SetTimeScale(0);
  RunFor(5.0);
  EXPECT_EQ(host->calls, 0);
  Time::SetTimeScale(1);
  // 0.25 s is 15 frames, enough for the 0.2 s delay only if the paused 5 s neither counted nor
  // cancelled the call.
  RunFor(0.25);
  EXPECT_EQ(host->calls, 1);
}

}  // namespace
}  // namespace kel::test
