// Reading a time-service answer.
#include "game/services/time_service.h"

#include <vector>

namespace kelvora {
namespace {

// Turns the service's answer into a date-time by cutting it into ever smaller views: halves at
// '#', three parts in each half, then digits. The helpers return nullopt at the first part that
// does not fit, and the parser passes that on. The pieces point into the caller's text, which must
// stay alive during the call.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// Empty pieces are kept, so "1--2" cut at '-' gives three parts and fails later as a number
// instead of passing as two.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// A decimal number of at most 9 digits.
std::optional<int> Number(std::string_view s) {
  s = Trim(s);
  // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
  // overflow.
  if (s.empty() || s.size() > 9) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// The three numbers of "a<sep>b<sep>c".
std::optional<std::vector<int>> Triple(std::string_view s, char sep) {
  auto parts = Split(s, sep);
  if (parts.size() != 3) return std::nullopt;
  std::vector<int> out;
  for (auto p : parts) {
    auto n = Number(p);
    if (!n) return std::nullopt;
    out.push_back(*n);
  }
  return out;
}

}  // namespace

std::optional<kel::DateTime> ParseTimeServiceAnswer(std::string_view answer) {
  auto halves = Split(Trim(answer), '#');
  if (halves.size() != 2) return std::nullopt;
  auto date = Triple(halves[0], '-');
  auto time = Triple(halves[1], ':');
  if (!date || !time) return std::nullopt;
  // The answer puts the day first and FromParts takes the year first, so "17-12-2026" is passed as
  // 2026, 12, 17.
  return kel::DateTime::FromParts((*date)[2], (*date)[1], (*date)[0], (*time)[0], (*time)[1], (*time)[2]);
}

}  // namespace kelvora
