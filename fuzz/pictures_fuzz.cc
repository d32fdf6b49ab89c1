// Pictures from the network and the data folder: decoded within the caps, or refused.
#include <cstdio>

#include "engine/ui/picture_decode.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kel::Picture picture;
  std::string error;
  if (kel::DecodePicture({data, size}, picture, &error)) {
    if (picture.width < 1 || picture.height < 1 || picture.width > kel::kMaxPictureSide ||
        picture.height > kel::kMaxPictureSide ||
        static_cast<std::int64_t>(picture.width) * picture.height > kel::kMaxPicturePixels ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
      kel::fuzz::Broken("decoded picture outside the caps or of the wrong size");
  }
  return 0;
}
