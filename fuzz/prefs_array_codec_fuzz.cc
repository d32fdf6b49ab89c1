// The preference array codec: any stored text decodes without harm, and any array the codec
// accepts reads back exactly as it was written.
#include <cstdio>

#include "fuzz/fuzz_input.h"
#include "game/core/prefs_array_codec.h"

using kelvora::PrefsArrayCodec;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kel::fuzz::Quiet();
  const std::string_view text = kel::fuzz::Text(data, size);
  (void)PrefsArrayCodec::DecodeStringArray("K", text);
  (void)PrefsArrayCodec::DecodeIntArray("K", text);

  // Round trip of a string array: the input's parts as elements.
  const std::vector<std::string> strings = kel::fuzz::Split(text);
  if (auto encoded = PrefsArrayCodec::EncodeStringArray("K", strings)) {
    if (PrefsArrayCodec::DecodeStringArray("K", *encoded) != strings) kel::fuzz::Broken("string array round trip");
  }
  // Round trip of an integer array: the input's bytes, four to an element.
  std::vector<int> ints(size / 4);
  for (std::size_t i = 0; i < ints.size(); ++i) {
    const std::uint8_t* p = data + 4 * i;
    ints[i] = static_cast<int>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                               std::uint32_t{p[3]} << 24);
  }
  if (PrefsArrayCodec::DecodeIntArray("K", PrefsArrayCodec::EncodeIntArray(ints)) != ints)
    kel::fuzz::Broken("integer array round trip");
  return 0;
}
