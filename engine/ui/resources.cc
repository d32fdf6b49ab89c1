// Textures decoded by the one picture decoder (JPEG and PNG), and sprites cut from them.
#include "engine/ui/resources.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/ui/picture_decode.h"

namespace kel {
namespace {

// Textures may be made on any thread (pictures drawn or decoded on a worker).
std::uint64_t NextVersion() {
  // The counter is shared by the whole process, so no two textures hold the same version. The
  // first one given out is 2, which keeps a new texture apart from the renderer slot's starting 0.
  static std::atomic<std::uint64_t> counter{1};
  return ++counter;
}

// Half the size: each pixel the mean of the (up to) four it covers.
void Halve(int& w, int& h, std::vector<std::uint8_t>& rgba) {
  const int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
  std::vector<std::uint8_t> half(static_cast<std::size_t>(hw) * static_cast<std::size_t>(hh) * 4);
  // The clamps matter only for a side of 1 pixel, where the second sample falls back on the first.
  auto at = [&](int x, int y, int k) {
    return static_cast<unsigned>(rgba[(static_cast<std::size_t>(std::min(y, h - 1)) * w + std::min(x, w - 1)) * 4 + k]);
  };
  // The 2 added before dividing rounds to nearest: 1, 2, 2, 2 sums to 7 and gives 2, not 1.
  for (int y = 0; y < hh; ++y)
    for (int x = 0; x < hw; ++x)
      for (int k = 0; k < 4; ++k)
        half[(static_cast<std::size_t>(y) * hw + x) * 4 + k] = static_cast<std::uint8_t>(
            (at(2 * x, 2 * y, k) + at(2 * x + 1, 2 * y, k) + at(2 * x, 2 * y + 1, k) + at(2 * x + 1, 2 * y + 1, k) + 2) / 4);
  w = hw, h = hh;
  rgba = std::move(half);
}

// Decodes to bottom-up RGBA rows, as a texture keeps them, halved until no side passes `maxSide`.
bool Decode(std::span<const std::uint8_t> bytes, const std::string& name, int& w, int& h,
            std::vector<std::uint8_t>& out, int maxSide = Texture::kMaxSide) {
  Picture picture;
  std::string why;
  if (!DecodePicture(bytes, picture, &why)) {
    Log::Error("UI: unreadable image '" + name + "': " + why);
    return false;
  }
  w = picture.width;
  h = picture.height;
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  // Swaps rows in place from the outside in; with 5 rows, 0 and 4 then 1 and 3 change places and
  // row 2 stays.
  for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(picture.rgba.begin() + top * row, picture.rgba.begin() + (top + 1) * row,
                     picture.rgba.begin() + bottom * row);
  // Halving updates w and h each pass: with maxSide 1000, 3000 × 1500 becomes 1500 × 750, then 750
  // × 375. The loop gives up at 1 × 1, so a maxSide below 1 still ends.
  out = std::move(picture.rgba);
  while ((w > maxSide || h > maxSide) && (w > 1 || h > 1)) Halve(w, h, out);
  return true;
}

}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(std::move(rgba)), name_(std::move(name)),
      version_(NextVersion()) {
  // Makes the buffer match the clamped size whatever was passed, which the indexing in PixelAt
  // relies on.
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

Texture::Texture(int width, int height, Painter paint, std::string name)
    : width_(std::max(0, width)), height_(std::max(0, height)), painter_(std::move(paint)), name_(std::move(name)),
      version_(NextVersion()) {}

const std::vector<std::uint8_t>& Texture::Pixels() const {
  // An empty buffer means "not drawn yet". The version stays put, since redrawing yields the same
  // picture and the renderer's copy remains current.
  if (painter_ && pixels_.empty()) {
    pixels_ = painter_();
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    pixels_.shrink_to_fit();
  }
  return pixels_;
}

void Texture::ReleasePixels() {
  // Swapping with a temporary frees the memory, where clear() would keep the capacity. References
  // got from Pixels() end here.
  if (painter_) std::vector<std::uint8_t>().swap(pixels_);
}

Texture::Painter Texture::Decoder(std::span<const std::uint8_t> bytes, std::string name, int maxSide) {
  // The span may not outlive this call, so the bytes are copied; copies of the returned function
  // share that one buffer.
  auto kept = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
  return [kept, name = std::move(name), maxSide] {
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    Decode(*kept, name, w, h, pixels, maxSide);  // decoded once already, so it decodes the same again
    return pixels;
  };
}

std::shared_ptr<Texture> Texture::FromImageBytes(std::span<const std::uint8_t> bytes, std::string name, int maxSide) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> pixels;
  if (!Decode(bytes, name, w, h, pixels, maxSide)) return nullptr;
  auto tex = std::make_shared<Texture>(w, h, Decoder(bytes, name, maxSide), std::move(name));
  // Hands over the pixels just decoded, so the first Pixels() call does not decode again.
  tex->pixels_ = std::move(pixels);
  return tex;
}

std::shared_ptr<Texture> Texture::FromFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("UI: cannot open image file '" + path.string() + "'");
    return nullptr;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromImageBytes(bytes, path.filename().string());
}

bool Texture::LoadImage(std::span<const std::uint8_t> bytes) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> pixels;
  // Decodes into locals, so a failure leaves size, pixels, painter and version untouched.
  if (!Decode(bytes, name_, w, h, pixels)) return false;
  width_ = w;
  height_ = h;
  pixels_ = std::move(pixels);
  // The painter must change with the pixels, or a later release would bring the old picture back.
  // Its limit equals Decode's default, so a second decode fits the new size.
  painter_ = Decoder(bytes, name_, kMaxSide);
  version_ = NextVersion();
  return true;
}

bool Texture::SetPixels(std::vector<std::uint8_t> rgba) {
  if (rgba.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) return false;
  pixels_ = std::move(rgba);
  // Without a painter ReleasePixels does nothing, so these pixels cannot be lost or painted over.
  painter_ = nullptr;
  version_ = NextVersion();
  return true;
}

std::uint32_t Texture::PixelAt(int x, int y) const {
  // Tested before Pixels(), so a point outside never triggers a draw.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const std::vector<std::uint8_t>& px = Pixels();
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  // Red lands in the top byte and alpha in the lowest: opaque red reads 0xFF0000FF.
  return std::uint32_t{px[i]} << 24 | std::uint32_t{px[i + 1]} << 16 | std::uint32_t{px[i + 2]} << 8 | std::uint32_t{px[i + 3]};
}

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, std::string name)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), name_(std::move(name)) {}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture) {
  if (!texture) return nullptr;
  Rect r{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  // Copied, like the size above, before the texture pointer is moved away.
  std::string name = texture->Name();
  return std::make_shared<Sprite>(std::move(texture), r, Vector2{0.5f, 0.5f}, std::move(name));
}

Rect Sprite::UvRect() const {
  // Guards the divisions below. Otherwise, a 64 × 32 rect at (64, 0) in a 256 × 128 texture gives
  // (0.25, 0, 0.25, 0.25).
  if (!texture_ || texture_->Width() == 0 || texture_->Height() == 0) return {0, 0, 1, 1};
  float w = static_cast<float>(texture_->Width()), h = static_cast<float>(texture_->Height());
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace kel
