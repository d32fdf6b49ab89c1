// The time service's answer: any text is a real date and time or none.
#include <cstdio>

#include "fuzz/fuzz_input.h"
#include "game/services/time_service.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kel::fuzz::Quiet();
  if (auto when = kelvora::ParseTimeServiceAnswer(kel::fuzz::Text(data, size))) (void)when->ToIsoString();
  return 0;
}
