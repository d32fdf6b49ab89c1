// Picture decoding for image requests: the size is read from the header first, so a huge
// picture is refused before any pixel memory is taken.
#include <stb_image.h>

#include <climits>
#include <cstring>

#include "engine/net/net.h"

namespace kel {

DecodedImage DecodeImage(const std::uint8_t* data, std::size_t size, std::string* error) {
  auto fail = [error](std::string text) {
    if (error) *error = std::move(text);
    return DecodedImage{};
  };
  if (!data || size == 0) return fail("empty image body");
  if (size > static_cast<std::size_t>(INT_MAX)) return fail("image body too large");
  int len = static_cast<int>(size);
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) return fail("not a picture");
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide)
    return fail("picture of " + std::to_string(w) + " x " + std::to_string(h) + " is larger than " +
                std::to_string(kMaxImageSide) + " on a side");
  unsigned char* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) return fail(std::string("picture cannot be decoded: ") + stbi_failure_reason());
  DecodedImage image;
  image.width = w;
  image.height = h;
  image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return image;
}

}  // namespace kel
