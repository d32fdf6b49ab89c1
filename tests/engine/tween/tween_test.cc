// Tweens on the virtual clock: from-tweens, punches, loops, delays, time scale, combination
// of tweens on one object, and targets that go away.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace kel {
namespace {

// Holds a TweenSystem in a running engine with a loaded scene. The tests advance the clock
// themselves through Frames and RunFor, so times are counted in frames of 1/60 s and do not depend
// on the speed of the machine.
class TweenTest : public test::EngineTest {
 protected:
  TweenTest() {
    tweens = &engine->AddSystem(std::make_unique<TweenSystem>());
    LoadScene("Tweens");
  }
  // Tests pass a different number for each axis where they need to see that a tween left the other
  // axes alone.
  GameObject* Make(Vector3 position = {}, Vector3 scale = Vector3::One()) {
    GameObject* go = GameObject::Create("Target");
    go->transform().SetPosition(position);
    go->transform().SetLocalScale(scale);
    return go;
  }
  // Borrowed: the system was handed over to the engine, which owns it.
  TweenSystem* tweens;
};

TEST_F(TweenTest, ScaleFromZeroGrowsToTheObjectsOwnScale) {
  GameObject* go = Make({}, {2, 3, 4});
  bool done = false;
  // z is not given, so that axis is left alone. The tween waits until 0.5 s and ends at 1.0 s; the
  // checks below fall at 0.4, 0.75 and 1.05 s.
  tweens->ScaleFrom(*go, {.x = 0, .y = 0}, 0.5f, {.delay = 0.5f, .ease = Ease::InOutBounce, .onComplete = [&] { done = true; }});
  // Shown at zero width and height at once, also while the delay runs; depth untouched.
  EXPECT_EQ(go->transform().LocalScale(), (Vector3{0, 0, 4}));
  RunFor(0.4);
  EXPECT_EQ(go->transform().LocalScale(), (Vector3{0, 0, 4}));
  RunFor(0.35);
  EXPECT_GT(go->transform().LocalScale().x, 0.f);
  EXPECT_FALSE(done);
  RunFor(0.3);
  EXPECT_EQ(go->transform().LocalScale(), (Vector3{2, 3, 4}));
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, MoveFromStartsThereAndEndsInPlace) {
  GameObject* go = Make({30, 40, 5});
  // OutBack overshoots: at 0.25 s it stands near 1.09, which puts y at about 52, past its goal of
  // 40. The middle check therefore only asks that y has left -100.
  tweens->MoveFrom(*go, {.y = -100}, 0.5f, {.ease = Ease::OutBack});
  EXPECT_EQ(go->transform().Position(), (Vector3{30, -100, 5}));
  RunFor(0.25);
  EXPECT_EQ(go->transform().Position().x, 30.f);
  EXPECT_GT(go->transform().Position().y, -100.f);
  RunFor(0.3);
  EXPECT_EQ(go->transform().Position(), (Vector3{30, 40, 5}));
}

TEST_F(TweenTest, PunchScaleReturnsExactlyToTheStartScale) {
  GameObject* single = Make({}, {1.5f, 1.5f, 1});
  tweens->PunchScale(*single, {0.35f, 0.35f, 0}, 0.5f);
  // A punch every 0.5 s, each as long as the gap (overlapping at the seams).
  GameObject* repeated = Make({}, {0.8f, 0.8f, 0.8f});
  // The punches start at 0, 0.5, 1 and 1.5 s and the last ends at 2 s. Were each to take the scale
  // it finds as its base, any remainder at a seam would stay in the object for good.
  for (int i = 0; i < 4; ++i) tweens->PunchScale(*repeated, {0.35f, 0.35f, 0}, 0.5f, {.delay = 0.5f * i});
  // A punch on top of a scale-from ends at the scale-from's own scale.
  GameObject* growing = Make({}, {1, 1, 1});
  tweens->ScaleFrom(*growing, {.x = 0, .y = 0}, 0.6f);
  // The punch ends at 0.5 s while the scale-from runs to 0.6 s, so neither may take the other's
  // passing value as the scale to return to.
  tweens->PunchScale(*growing, {1.1f, 1.1f, 0}, 0.5f);

  RunFor(0.1);
  EXPECT_NE(single->transform().LocalScale(), (Vector3{1.5f, 1.5f, 1}));
  RunFor(2.5);
  // Exact equality, since a small remainder would add up over many punches.
  EXPECT_EQ(single->transform().LocalScale(), (Vector3{1.5f, 1.5f, 1}));
  EXPECT_EQ(repeated->transform().LocalScale(), (Vector3{0.8f, 0.8f, 0.8f}));
  EXPECT_EQ(growing->transform().LocalScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(tweens->ActiveCount(), 0u);
}

TEST_F(TweenTest, PingPongSwingsBetweenBothEnds) {
  const float a = 10, d = 4;
  GameObject* go = Make({a - d, 0, 0});
  tweens->MoveTo(*go, {.x = a + d}, 1.f, {.ease = Ease::Linear, .loop = LoopType::PingPong});
  float lo = 1e9f, hi = -1e9f;
  // 240 frames are 4 s, two full swings there and back. Counting starts at 0, so frame 59 is the
  // 60th and ends at 1 s.
  for (int frame = 0; frame < 240; ++frame) {
    Frames(1);
    float x = go->transform().Position().x;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    if (frame == 59) { EXPECT_NEAR(x, a + d, 1e-3f); }   // 1 s: at the far end
    if (frame == 89) { EXPECT_NEAR(x, a, 1e-3f); }       // 1.5 s: half way back
    if (frame == 119) { EXPECT_NEAR(x, a - d, 1e-3f); }  // 2 s: home again
  }
  // The smallest and largest x seen must stay within the two ends, so a turn may not carry the
  // object past them.
  EXPECT_GE(lo, a - d - 1e-4f);
  EXPECT_LE(hi, a + d + 1e-4f);
}

TEST_F(TweenTest, RestartLoopsRunFromTheStartEachTime) {
  GameObject* owner = Make();
  float value = -1;
  int completions = 0;
  // loops counts the runs in total: two runs of 1 s end at 2 s. onComplete belongs to the whole
  // tween and fires once, not once per run.
  tweens->ValueTo(*owner, 0, 10, 1.f, [&](float v) { value = v; },
                  {.ease = Ease::Linear, .loop = LoopType::Restart, .loops = 2, .onComplete = [&] { ++completions; }});
  RunFor(0.5);
  EXPECT_NEAR(value, 5, 1e-3f);
  RunFor(0.75);  // 1.25 s: a quarter into the second run
  EXPECT_NEAR(value, 2.5f, 1e-3f);
  RunFor(1.0);
  // The last check falls at 2.25 s: the value rests at the end of the last run and does not jump
  // back to 0.
  EXPECT_EQ(value, 10);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, StaggeredDelaysStartInOrder) {
  std::vector<GameObject*> buttons;
  float delay = 0;
  for (int i = 0; i < 4; ++i) {
    buttons.push_back(Make());
    tweens->ScaleFrom(*buttons.back(), {.x = 0, .y = 0, .z = 0}, 0.5f, {.delay = delay, .ease = Ease::OutBack});
    delay += 0.1f;
  }
  // -1 marks an object that has not been seen growing yet, so only its first frame is noted.
  std::vector<int> firstGrowth(4, -1);
  for (int frame = 1; frame <= 40; ++frame) {
    Frames(1);
    for (int i = 0; i < 4; ++i)
      if (firstGrowth[i] < 0 && buttons[i]->transform().LocalScale().x > 0) firstGrowth[i] = frame;
  }
  // 1/60 s frames: growth shows in the first frame past 0, 0.1, 0.2 and 0.3 s.
  EXPECT_EQ(firstGrowth[0], 1);
  for (int i = 1; i < 4; ++i) {
    EXPECT_GT(firstGrowth[i], firstGrowth[i - 1]);
    // A delay of 0.1 s is six frames, which gives frames 1, 7, 13 and 19. One frame of slack
    // allows for rounding in the summed delays.
    EXPECT_NEAR(firstGrowth[i], 6 * i + 1, 1);
  }
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensNotRealTimeOnes) {
  GameObject* scaled = Make();
  GameObject* real = Make();
  tweens->MoveTo(*scaled, {.x = 100}, 1.f, {.ease = Ease::Linear});
  tweens->MoveTo(*real, {.x = 100}, 1.f, {.ease = Ease::Linear, .realTime = true});
  RunFor(0.25);
  float frozenAt = scaled->transform().Position().x;
  EXPECT_NEAR(frozenAt, 25, 0.01f);
  Time::SetTimeScale(0);
  RunFor(0.5);
  EXPECT_EQ(scaled->transform().Position().x, frozenAt);
  // The real-time tween ran on while the other stood still: 0.25 + 0.5 s is three quarters of the
  // way.
  EXPECT_NEAR(real->transform().Position().x, 75, 0.01f);
  // The scaled tween goes on from where it froze and needs another 0.75 s.
  Time::SetTimeScale(1);
  RunFor(1.0);
  EXPECT_EQ(scaled->transform().Position().x, 100);
  EXPECT_EQ(real->transform().Position().x, 100);
}

TEST_F(TweenTest, TweensOnOtherAxesRunTogetherAndTheNewestOwnsAnAxis) {
  GameObject* cam = Make({0, 10, 0});
  // The two rotations share a target and a time but name different axes, so neither may replace
  // the other.
  tweens->RotateTo(*cam, {.y = -150}, 1.f, {.delay = 0.5f});
  tweens->RotateTo(*cam, {.x = -6.2f}, 1.f, {.delay = 0.5f});
  bool firstDone = false;
  Tween first = tweens->MoveTo(*cam, {.x = 10}, 1.f, {.onComplete = [&] { firstDone = true; }});
  tweens->MoveTo(*cam, {.z = 482}, 2.f);
  RunFor(0.5);
  // Takes over the x axis while the first move still has half its time to run; the z move names
  // another axis and goes on.
  tweens->MoveTo(*cam, {.x = -10}, 1.f, {.ease = Ease::Linear});
  RunFor(2.0);
  Vector3 e = cam->transform().EulerAngles();
  // Angles read back between 0 and 360, so -6.2 appears as 353.8 and -150 as 210.
  EXPECT_NEAR(e.x, 360 - 6.2f, 1e-2f);
  EXPECT_NEAR(e.y, 360 - 150, 1e-2f);
  EXPECT_NEAR(e.z, 0, 1e-2f);
  EXPECT_EQ(cam->transform().Position(), (Vector3{-10, 10, 482}));
  EXPECT_FALSE(first.IsActive());
  // A tween that loses its axis ends without calling onComplete.
  EXPECT_FALSE(firstDone);
}

// A swing about one axis past the point where the rotation's Euler angles read back as another
// triple (x beyond 90°) keeps turning about that axis alone: the other axes stay as written.
TEST_F(TweenTest, ASwingAboutOneAxisPastNinetyDegreesStaysAboutThatAxis) {
  GameObject* sign = Make();
  sign->transform().SetLocalEulerAngles({80, 0, 0});
  tweens->RotateTo(*sign, {.x = 100}, 1.f, {.ease = Ease::Linear, .space = Space::Local});
  for (int frame = 1; frame <= 60; ++frame) {
    Frames(1);
    // The expected angle grows by a third of a degree per frame, passes 90 at frame 30 and stops
    // at 100.
    const float x = 80.f + 20.f * std::min(1.f, static_cast<float>(frame) / 60.f);
    // Rotations are compared, not Euler triples, because one rotation can be written as several
    // triples. The limit of half a degree is more than one frame of turning.
    ASSERT_LT(Quaternion::Angle(sign->transform().LocalRotation(), Quaternion::Euler(x, 0, 0)), 0.5f) << frame;
  }
}

TEST_F(TweenTest, ToastSlidesInAndOutOnItsAnchoredPosition) {
  GameObject* canvasGo = GameObject::Create("Canvas");
  canvasGo->AddComponent<Canvas>();
  RectTransform& toast = CreateUiObject("Toast", canvasGo->transform());
  toast.SetAnchoredPosition({0, -64});
  tweens->AnchoredTo(toast, {.y = 85}, 0.5f, {.delay = 0.5f, .ease = Ease::OutBack});
  // Made at the same time as the slide in and on the same axis. While it waits it must neither
  // stop the first tween nor write its own start value; the check at 1.45 s, with y at 85, shows
  // this.
  tweens->AnchoredTo(toast, {.y = -64}, 0.5f, {.delay = 2.f, .ease = Ease::InBack});
  RunFor(0.45);
  EXPECT_NEAR(toast.AnchoredPosition().y, -64, 1e-3f);
  RunFor(1.0);
  EXPECT_NEAR(toast.AnchoredPosition().y, 85, 1e-3f);
  RunFor(1.1);
  EXPECT_NEAR(toast.AnchoredPosition().y, -64, 1e-3f);
  EXPECT_EQ(toast.AnchoredPosition().x, 0);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensWithoutCompleting) {
  GameObject* go = Make();
  auto* img = go->AddComponent<Image>();
  int completions = 0;
  // Three ways to tie a tween to an object: by the object itself, by a component on it, and as the
  // owner of a plain value. All must end when the object is destroyed.
  tweens->MoveTo(*go, {.x = 5}, 1.f, {.onComplete = [&] { ++completions; }});
  tweens->AlphaTo(*img, 0, 1.f, {.onComplete = [&] { ++completions; }});
  tweens->ValueTo(*go, 0, 1, 1.f, [](float) {}, {.onComplete = [&] { ++completions; }});
  RunFor(0.2);
  EXPECT_EQ(tweens->ActiveCount(), 3u);
  Destroy(go);
  // Frames must pass after Destroy before the tweens are counted as gone.
  Frames(2);
  EXPECT_EQ(tweens->ActiveCount(), 0u);
  EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace kel
