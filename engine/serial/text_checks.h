// Checks of outside text before it is handed on: well-formed UTF-8, and JSON nesting within a
// bound (the JSON library's merge, dump and comparison recurse once per level).
#pragma once

#include <cstddef>
#include <string_view>

namespace kel {

/// Deepest JSON nesting of arrays and objects taken from a file, document or setting.
inline constexpr int kMaxJsonDepth = 64;

/// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past
/// U+10FFFF).
bool IsValidUtf8(std::string_view text);

/// The length in bytes (1 to 4) of the well-formed UTF-8 sequence starting at `pos`, or 0 when
/// the bytes there are not one (Unicode table 3-7). `pos` must be inside `text`.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos);

/// True when no array or object in the JSON `text` nests deeper than `maxDepth`. Brackets
/// inside strings are not counted; the text need not be valid JSON otherwise.
bool JsonNestingWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace kel
