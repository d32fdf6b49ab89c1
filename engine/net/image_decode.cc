// Pictures of image requests, through the one picture decoder (JPEG and PNG, size caps read
// from the header before any pixel memory is taken).
#include "engine/net/net.h"
#include "engine/ui/picture_decode.h"

namespace kel {

DecodedImage DecodeImage(const std::uint8_t* data, std::size_t size, std::string* error) {
  if (!data || size == 0) {
    if (error) *error = "empty image body";
    return {};
  }
  Picture picture;
  if (!DecodePicture({data, size}, picture, error)) return {};
  DecodedImage image;
  image.width = picture.width;
  image.height = picture.height;
  image.rgba = std::move(picture.rgba);
  return image;
}

}  // namespace kel
