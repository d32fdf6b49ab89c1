// The publisher's time service answers "day-month-year#hour:minute:second", for example
// "17-12-2026#19:05:09".
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/date_time.h"

namespace kelvora {

/// The date-time of a time-service answer; nullopt when the answer is not of that form or
/// names no real date and time. Blanks around the answer and its numbers are allowed.
std::optional<kel::DateTime> ParseTimeServiceAnswer(std::string_view answer);

}  // namespace kelvora
