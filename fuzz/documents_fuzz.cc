// The two configuration documents from the server: any text parses or is refused, and what
// parses writes out and reads back to the same document.
#include <cstdio>

#include "fuzz/fuzz_input.h"
#include "game/services/server_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kel::fuzz::Quiet();
  const std::string_view text = kel::fuzz::Text(data, size);
  kelvora::DocumentReport report;
  std::string error;
  if (auto common = kelvora::ParseCommonData(text, &report, &error)) {
    const std::string written = kelvora::ToJson(*common);
    auto again = kelvora::ParseCommonData(written);
    if (!again || kelvora::ToJson(*again) != written) kel::fuzz::Broken("CommonData write and read back");
  }
  if (auto base = kelvora::ParseBaseData(text, &report, &error)) {
    const std::string written = kelvora::ToJson(*base);
    auto again = kelvora::ParseBaseData(written);
    if (!again || kelvora::ToJson(*again) != written) kel::fuzz::Broken("BaseData write and read back");
  }
  return 0;
}
