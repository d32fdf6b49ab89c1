// Picture decoding for every picture the game shows: packaged files, the data folder and
// downloads alike. Only JPEG (libjpeg-turbo) and PNG (libpng) are taken, with the libraries'
// own error handling; the size is read from the header and refused above the caps before any
// pixel memory is taken.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kel {

/// Largest width or height taken.
inline constexpr int kMaxPictureSide = 8192;
/// Largest width × height taken (64 MiB of RGBA).
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{4096} * 4096;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes (R, G, B, A) a pixel
};

/// Decodes JPEG or PNG bytes. False, with the reason in `error`, for anything else, for
/// damaged data and for pictures above the caps.
bool DecodePicture(std::span<const std::uint8_t> bytes, Picture& out, std::string* error = nullptr);

}  // namespace kel
