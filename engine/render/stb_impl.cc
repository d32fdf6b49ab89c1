// The stb implementations this module owns: image writing and font rasterising. Image
// decoding is kept private to this file (static functions), so it never clashes with another
// module that builds stb_image too.
#include "engine/render/stb_bridge.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace kel::detail {

unsigned char* DecodeImage(const unsigned char* bytes, int length, int* width, int* height) {
  int channels = 0;
  if (!stbi_info_from_memory(bytes, length, width, height, &channels)) return nullptr;
  if (*width > kMaxImageSide || *height > kMaxImageSide) return nullptr;
  return stbi_load_from_memory(bytes, length, width, height, &channels, 4);
}

const char* DecodeFailure() { return stbi_failure_reason(); }

void FreeImage(unsigned char* pixels) { stbi_image_free(pixels); }

}  // namespace kel::detail
