// One pass over the bytes each, no allocation.
#include "engine/serial/text_checks.h"

#include <cstdint>
#include <cstring>

namespace kel {

// Each accepted sequence moves `i` past all of its bytes, so `i` is at the start of a sequence on
// every turn and `Utf8SequenceLength` is called with a position inside the text. Empty text
// passes.
bool IsValidUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    // Eight ASCII bytes at a time, the usual case.
    if (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, s + i, 8);
      // The mask picks the top bit of each of the eight bytes, so the byte order of the load does
      // not matter. One non-ASCII byte sends this turn to the one-sequence path below.
      if (!(word & 0x8080808080808080ull)) {
        i += 8;
        continue;
      }
    }
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char lead = s[pos];
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The length is compared first, so a sequence cut off by the end of the text returns 0 before
  // its second byte is read.
  if (text.size() - pos < length || s[pos + 1] < low || s[pos + 1] > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (s[pos + k] < 0x80 || s[pos + k] > 0xBF) return 0;
  return length;
}

bool JsonNestingWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so the quote in `\"` does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace kel
