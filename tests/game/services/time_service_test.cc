// Time-service answers as a table.
#include <gtest/gtest.h>

#include "game/services/time_service.h"

namespace kelvora {
namespace {

// The answer puts the day first while FromParts takes the year first, so "05-01-2027" must come
// out as 5 January, not 1 May. Leading zeros are optional and a trailing newline is tolerated: the
// third row gives the same moment as the second.
TEST(TimeServiceTest, AnswersOfTheRightFormGiveTheirDateAndTime) {
  struct Case {
    const char* answer;
    int year, month, day, hour, minute, second;
  };
  const Case cases[] = {
      {"17-12-2026#19:05:09", 2026, 12, 17, 19, 5, 9},
      {"05-01-2027#07:08:09", 2027, 1, 5, 7, 8, 9},
      {"5-1-2027#7:8:9\n", 2027, 1, 5, 7, 8, 9},
      {"29-02-2028#23:59:59", 2028, 2, 29, 23, 59, 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    auto t = ParseTimeServiceAnswer(c.answer);
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, *kel::DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second));
  }
}

// Nearly every row breaks one rule of the format or of the calendar. "29-02-2027" is refused
// because 2027 is no leap year, while the same day in 2028 passes above.
TEST(TimeServiceTest, MalformedOrImpossibleAnswersAreRefused) {
  for (const char* answer : {"", "17-12-2026", "17-12-2026#19:05", "17-12-2026#19:05:09#1", "aa-12-2026#19:05:09",
                             "17/12/2026#19:05:09", "-17-12-2026#19:05:09", "17-12-2026#19:05:+9", "<html>error</html>",
                             "32-01-2027#00:00:00", "17-13-2026#19:05:09", "29-02-2027#10:00:00", "17-12-2026#24:00:00",
                             "17-12-2026#19:60:00", "00-12-2026#19:05:09"}) {
    SCOPED_TRACE(answer);
    EXPECT_FALSE(ParseTimeServiceAnswer(answer));
  }
}

}  // namespace
}  // namespace kelvora
