// Frame time, its cap, and the device's wall clock.
#include <gtest/gtest.h>

#include "engine/core/date_time.h"
#include "engine/core/time.h"
#include "tests/support/engine_fixture.h"

namespace kel::test {
namespace {

class TimeTest : public EngineTest {};

TEST_F(TimeTest, ScaledAndUnscaledFrameTime) {
  Frames(1);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.f / 60.f);
  Time::SetTimeScale(0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f / 60.f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.f / 60.f);
  Time::SetTimeScale(-3.f);
  EXPECT_EQ(Time::TimeScale(), 0.f);
  EXPECT_EQ(Time::FrameCount(), 2);
}

TEST_F(TimeTest, LongStallIsCutToTheLongestFrame) {
  Frames(1);
  clock->Advance(10.0);
  Frames(1);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.f / 3.f);
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 10.0 + 2.0 / 60.0, 1e-9);
}

TEST_F(TimeTest, WallClockSetByTestsMovesWithEngineTime) {
  DateTime start = *DateTime::FromParts(2027, 1, 5, 7, 8, 9);
  engine->Wall().Set(start);
  RunFor(30.0);
  EXPECT_EQ(DateTime::Now().SecondsSince(start), 30.0);
  EXPECT_EQ(DateTime::Now().ToIsoString(), "2027-01-05 07:08:39");
}

TEST(DateTimeTest, CalendarPartsAndArithmetic) {
  EXPECT_FALSE(DateTime::FromParts(2026, 2, 29));
  EXPECT_TRUE(DateTime::FromParts(2028, 2, 29));
  EXPECT_FALSE(DateTime::FromParts(2026, 13, 1));
  DateTime t = *DateTime::FromParts(2026, 12, 31, 23, 59, 30);
  DateTime next = t.AddSeconds(45);
  EXPECT_EQ(next.ToIsoString(), "2027-01-01 00:00:15");
  EXPECT_EQ(DateTime::ParseIso("2027-01-01 00:00:15"), next);
  EXPECT_FALSE(DateTime::ParseIso("yesterday"));
  EXPECT_EQ(DateTime{}.ToIsoString(), "0001-01-01 00:00:00");
}

}  // namespace
}  // namespace kel::test
