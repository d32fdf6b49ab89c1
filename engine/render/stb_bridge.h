// Private to the render module: the image decoder, built in stb_impl.cc.
#pragma once

namespace kel::detail {

inline constexpr int kMaxImageSide = 8192;

/// RGBA pixels (rows from the top) of a JPEG or PNG, or null. Free with FreeImage.
unsigned char* DecodeImage(const unsigned char* bytes, int length, int* width, int* height);
/// Why the last decode failed.
const char* DecodeFailure();
void FreeImage(unsigned char* pixels);

}  // namespace kel::detail
