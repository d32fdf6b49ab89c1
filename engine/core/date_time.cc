// Calendar arithmetic on the proleptic Gregorian calendar (days from civil, after
// Howard Hinnant's algorithms), and the device clock.
#include "engine/core/date_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/clock.h"
#include "engine/core/engine.h"

namespace kel {
namespace {

// Turns calendar parts into one signed millisecond count from 0001-01-01 and back, and reads the
// device clock into that form. A day number and a time of day are packed into ms by FromParts,
// which SystemNow and ParseIso also go through, so the range checks sit in one place. The getters
// unpack ms again on each call. WallClock at the end answers either with the system time or with a
// set date that moves on with the engine's clock.
constexpr std::int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a civil date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is taken to start in March, which puts the leap day last; January and February
  // therefore count as months 10 and 11 of the year before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // For 0001-01-01, y has become 0 and doy is (153 * 10 + 2) / 5 = 306, so the function returns
  // 306 - 719468 = -719162, the value of kEpochDay.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  int year;
  unsigned month, day;
};

Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  // Division truncates toward zero, so a negative z is shifted first to round down; doe then stays
  // within 0 to 146096.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(y + (m <= 2)), m, d};
}

const std::int64_t kEpochDay = DaysFromCivil(1, 1, 1);  // 0001-01-01 in days since 1970

std::int64_t DayNumber(const DateTime& t) { return t.ms / kMsPerDay; }
std::int64_t MsOfDay(const DateTime& t) { return t.ms % kMsPerDay; }

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second) {
  // The month is checked before DaysInMonth uses it as an array index, so the order of these tests
  // matters.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59)
    return std::nullopt;
  std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochDay;
  return DateTime{days * kMsPerDay + (hour * 3600LL + minute * 60LL + second) * 1000LL};
}

DateTime DateTime::SystemNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  // A leap second can show as 60, which FromParts would refuse, so it is held at 59.
  DateTime dt = FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, std::min(local.tm_sec, 59))
                    .value_or(DateTime{});
  dt.ms += ms;
  return dt;
}

DateTime DateTime::Now() {
  return Engine::HasCurrent() ? Engine::Current().Wall().Now() : SystemNow();
}

int DateTime::Year() const { return CivilFromDays(DayNumber(*this) + kEpochDay).year; }
int DateTime::Month() const { return static_cast<int>(CivilFromDays(DayNumber(*this) + kEpochDay).month); }
int DateTime::Day() const { return static_cast<int>(CivilFromDays(DayNumber(*this) + kEpochDay).day); }
int DateTime::Hour() const { return static_cast<int>(MsOfDay(*this) / 3'600'000); }
int DateTime::Minute() const { return static_cast<int>(MsOfDay(*this) / 60'000 % 60); }
int DateTime::Second() const { return static_cast<int>(MsOfDay(*this) / 1000 % 60); }

std::string DateTime::ToIsoString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                Minute(), Second());
  return buf;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
  int y, mo, d, h, mi, s;
  char tail;
  std::string copy(text);
  // The %c catches trailing text: with something after the seconds sscanf returns 7 instead of 6,
  // and the text is refused.
  if (std::sscanf(copy.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    return std::nullopt;
  return FromParts(y, mo, d, h, mi, s);
}

DateTime WallClock::Now() const {
  if (!fixed_) return DateTime::SystemNow();
  // Set to 12:00:00 when the clock read 5.0, this gives 12:00:02.500 once the clock reads 7.5.
  return base_.AddSeconds(clock_->Now() - clockAtSet_);
}

void WallClock::Set(DateTime now) {
  fixed_ = true;
  base_ = now;
  clockAtSet_ = clock_->Now();
}

}  // namespace kel
