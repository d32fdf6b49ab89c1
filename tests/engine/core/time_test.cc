// Frame time, its cap, and the device's wall clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "tests/support/engine_fixture.h"

namespace kel::test {
namespace {

// Steps the engine by 1/60 s frames on a clock the test controls and compares its times with
// figures worked out by hand. A probe system checks that the time handed to systems agrees with
// the static Time calls, and the wall clock is shown to advance with the engine. The calendar
// tests at the end need no engine.
class TimeTest : public EngineTest {};

TEST_F(TimeTest, ScaledAndUnscaledFrameTime) {
  Frames(1);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.f / 60.f);
  Time::SetTimeScale(0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f / 60.f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.f / 60.f);
  Time::SetTimeScale(-3.f);
  // A negative scale is held at 0, so time cannot run backwards.
  EXPECT_EQ(Time::TimeScale(), 0.f);
  EXPECT_EQ(Time::FrameCount(), 2);
}

TEST_F(TimeTest, LongStallIsCutToTheLongestFrame) {
  Frames(1);
  clock->Advance(10.0);
  Frames(1);
  // The cap applies to the frame's delta only. Real time keeps the whole stall: 10 s plus two
  // frames of 1/60 s.
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.f / 3.f);
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 10.0 + 2.0 / 60.0, 1e-9);
}

// Records the time each hook is handed, beside what the facade says at that moment.
struct TimeProbe final : System {
  struct Seen {
    float delta, unscaled, fraction;
    double time, realtime;
    long long frame;
  };
  std::vector<Seen> updates;
  // Starts at a value no frame gives, so a probe that was never updated cannot pass for a paused
  // one with delta 0.
  float facadeDelta = -1;
  void Update(const FrameTime& f) override {
    updates.push_back({f.deltaTime, f.unscaledDeltaTime, f.fixedStepFraction, f.time, f.realtimeSinceStartup,
                       f.frameCount});
    facadeDelta = Time::DeltaTime();
  }
};

TEST_F(TimeTest, SystemsAreHandedTheFramesTime) {
  // The engine takes ownership; the reference is used while the engine holds the system.
  auto& probe = engine->AddSystem(std::make_unique<TimeProbe>());
  Frames(2);
  Time::SetTimeScale(0.f);
  Frames(1);
  ASSERT_EQ(probe.updates.size(), 3u);
  const auto& first = probe.updates[0];
  EXPECT_FLOAT_EQ(first.delta, 1.f / 60.f);
  EXPECT_EQ(first.frame, 1);
  EXPECT_NEAR(first.realtime, 1.0 / 60.0, 1e-9);
  // 1/60 s of a 0.02 s step has gone by and no step has run: 0.8333 of a step.
  EXPECT_NEAR(first.fraction, (1.0 / 60.0) / 0.02, 1e-5);
  const auto& paused = probe.updates[2];
  EXPECT_EQ(paused.delta, 0.f);  // paused: no scaled time …
  EXPECT_FLOAT_EQ(paused.unscaled, 1.f / 60.f);  // … real time goes on
  // Scaled time stays at the two frames before the pause, while real time below has reached three.
  EXPECT_NEAR(paused.time, 2.0 / 60.0, 1e-6);
  EXPECT_NEAR(paused.realtime, 3.0 / 60.0, 1e-9);
  EXPECT_EQ(probe.facadeDelta, paused.delta);
}

TEST_F(TimeTest, WallClockSetByTestsMovesWithEngineTime) {
  DateTime start = *DateTime::FromParts(2027, 1, 5, 7, 8, 9);
  engine->Wall().Set(start);
  RunFor(30.0);
  // An exact comparison: the 1800 frames must add up to 30 s with no rounding left over.
  EXPECT_EQ(DateTime::Now().SecondsSince(start), 30.0);
  EXPECT_EQ(DateTime::Now().ToIsoString(), "2027-01-05 07:08:39");
}

TEST(DateTimeTest, CalendarPartsAndArithmetic) {
  // 2026 is not a leap year and 2028 is. Impossible dates give an empty result and do not roll
  // over into the next month.
  EXPECT_FALSE(DateTime::FromParts(2026, 2, 29));
  EXPECT_TRUE(DateTime::FromParts(2028, 2, 29));
  EXPECT_FALSE(DateTime::FromParts(2026, 13, 1));
  DateTime t = *DateTime::FromParts(2026, 12, 31, 23, 59, 30);
  // 45 s from 23:59:30 crosses midnight, so the carry runs through minute, hour, day, month and
  // year.
  DateTime next = t.AddSeconds(45);
  EXPECT_EQ(next.ToIsoString(), "2027-01-01 00:00:15");
  EXPECT_EQ(DateTime::ParseIso("2027-01-01 00:00:15"), next);
  EXPECT_FALSE(DateTime::ParseIso("yesterday"));
  // A default DateTime is the first moment of year 1.
  EXPECT_EQ(DateTime{}.ToIsoString(), "0001-01-01 00:00:00");
}

}  // namespace
}  // namespace kel::test
