// Sounds: any bytes load as a clip or are refused, never allocating past the file's size.
#include <cstdio>

#include "engine/audio/audio.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kel::fuzz::Quiet();
  std::string error;
  (void)kel::AudioClip::FromWavBytes("fuzz", {data, size}, &error);
  return 0;
}
