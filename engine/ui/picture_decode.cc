// JPEG through libjpeg-turbo with a longjmp error manager; PNG through libpng's simplified
// reader, which catches its own errors. Both stop at the header when the size is refused.
#include "engine/ui/picture_decode.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace kel {
namespace {

// Memory libjpeg may take for one picture (its coefficient buffers for progressive files).
constexpr long kJpegMaxMemory = 256L << 20;
// A progressive file with more scans than this is refused (endless tiny scans eat time).
constexpr int kJpegMaxScans = 500;

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

bool SizeTaken(long long w, long long h, std::string* error) {
  if (w < 1 || h < 1) return Fail(error, "picture has no pixels");
  if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels)
    return Fail(error, "picture of " + std::to_string(w) + " x " + std::to_string(h) +
                           " is larger than " + std::to_string(kMaxPictureSide) + " on a side or " +
                           std::to_string(kMaxPicturePixels) + " pixels");
  return true;
}

struct JpegErrors {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void JpegFatal(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

void JpegQuiet(j_common_ptr) {}  // warnings about damaged data: the picture is decoded as is

void JpegProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->is_decompressor && d->input_scan_number > kJpegMaxScans) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kJpegMaxScans);
    std::longjmp(errors->jump, 1);
  }
}

// No object with a destructor lives between setjmp and a longjmp: the pixels are in `out`,
// which outlives the jump.
bool DecodeJpeg(std::span<const std::uint8_t> bytes, Picture& out, std::string* error) {
  jpeg_decompress_struct cinfo;
  JpegErrors errors;
  jpeg_progress_mgr progress;
  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = JpegFatal;
  errors.mgr.output_message = JpegQuiet;
  errors.message[0] = '\0';
  volatile bool sizeRefused = false;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    out = {};
    if (sizeRefused) return false;
    return Fail(error, std::string("JPEG cannot be decoded: ") + errors.message);
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kJpegMaxMemory;
  progress.progress_monitor = JpegProgress;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (!SizeTaken(cinfo.image_width, cinfo.image_height, error)) {
    sizeRefused = true;
    std::longjmp(errors.jump, 1);
  }
  cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  out.width = static_cast<int>(cinfo.output_width);
  out.height = static_cast<int>(cinfo.output_height);
  out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out.rgba.data() + static_cast<std::size_t>(cinfo.output_scanline) * out.width * 4;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

bool DecodePng(std::span<const std::uint8_t> bytes, Picture& out, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    return Fail(error, std::string("PNG cannot be decoded: ") + image.message);
  if (!SizeTaken(image.width, image.height, error)) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    std::string why = image.message;
    png_image_free(&image);
    out = {};
    return Fail(error, "PNG cannot be decoded: " + why);
  }
  return true;
}

}  // namespace

bool DecodePicture(std::span<const std::uint8_t> bytes, Picture& out, std::string* error) {
  out = {};
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0)
    return DecodePng(bytes, out, error);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    return DecodeJpeg(bytes, out, error);
  return Fail(error, bytes.empty() ? "no picture data" : "not a JPEG or PNG picture");
}

}  // namespace kel
