// DateTime: a local calendar date and time to the millisecond, counted from 0001-01-01
// 00:00:00 (the zero date-time). No time zone: it is what the device's clock shows.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kel {

struct DateTime {
  /// Milliseconds since 0001-01-01 00:00:00.
  std::int64_t ms = 0;

  /// A date-time from its parts; nullopt when a part is out of range (month 13, 31 April, …).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0,
                                           int minute = 0, int second = 0);
  /// The system's local date-time now.
  static DateTime SystemNow();
  /// The device's date-time through the running engine's wall clock (system time when no
  /// engine runs).
  static DateTime Now();

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;

  DateTime AddSeconds(double seconds) const { return {ms + static_cast<std::int64_t>(seconds * 1000.0)}; }
  /// Seconds from `earlier` to this (negative when this is earlier).
  double SecondsSince(DateTime earlier) const { return static_cast<double>(ms - earlier.ms) / 1000.0; }

  /// "YYYY-MM-DD HH:MM:SS".
  std::string ToIsoString() const;
  /// Reads what ToIsoString writes; nullopt for anything else.
  static std::optional<DateTime> ParseIso(std::string_view text);

  auto operator<=>(const DateTime&) const = default;
};

}  // namespace kel
