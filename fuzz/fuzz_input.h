// Pieces the fuzz targets share: the input as text and split into parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace kel::fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// The input cut at every byte 0x00 (or at `separator`).
inline std::vector<std::string> Split(std::string_view text, char separator = '\0') {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

/// Keeps the log quiet: fuzzed inputs log on every run.
inline void Quiet() {
  static const bool once = [] {
    Log::SetStderr(false);
    return true;
  }();
  (void)once;
}

/// A broken property: report it the way a sanitizer would, so libFuzzer keeps the input.
[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "PROPERTY BROKEN: %s\n", what);
  std::abort();
}

}  // namespace kel::fuzz
