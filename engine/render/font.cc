// Glyphs are rasterised the first time a size of a character is drawn and packed on shelves;
// a full atlas starts over, at twice its rows while it may grow (the next frame re-rasterises
// what it needs).
#include "engine/render/font.h"

#include <fcntl.h>
#include <stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/app/application.h"
#include "engine/core/log.h"

#ifndef KEL_SYSTEM_FONT
// A build may define its own path first. DefaultPath returns this one without checking that the
// file exists, so a wrong path shows only as the constructor's log line.
#define KEL_SYSTEM_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace kel {

// The font file is mapped rather than read: only the parts the drawn glyphs come from take
// memory (the outlines of the characters in use, the tables that find them).
struct Font::Info {
  stbtt_fontinfo font{};
  // MAP_FAILED, not null, marks "nothing mapped", as it is what mmap returns on failure; Map and
  // the destructor both test for it.
  void* file = MAP_FAILED;
  std::size_t size = 0;

  // An empty file is turned down before mmap, which refuses a length of zero. The mapping outlives
  // the closed descriptor.
  bool Map(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
      size = static_cast<std::size_t>(st.st_size);
      file = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    }
    ::close(fd);
    return file != MAP_FAILED;
  }
  // stb keeps pointers into the mapped bytes, so the mapping must last as long as `font` is used.
  ~Info() {
    if (file != MAP_FAILED) ::munmap(file, size);
  }
};

// The atlas comes from calloc, so it must go back through free, not delete.
void Font::Free::operator()(std::uint8_t* p) const { std::free(p); }

Font::Font(const std::filesystem::path& path) : info_(std::make_unique<Info>()) {
  // Done before the file is tried, so a font that fails to load still has a blank atlas to hand
  // out.
  ResetAtlas();
  if (info_->Map(path)) {
    const auto* data = static_cast<const unsigned char*>(info_->file);
    loaded_ = stbtt_InitFont(&info_->font, data, stbtt_GetFontOffsetForIndex(data, 0)) != 0;
  }
  if (!loaded_) Log::Error("RENDER: The font '" + path.string() + "' cannot be read; texts are drawn empty");
}

Font::~Font() = default;

std::filesystem::path Font::DefaultPath() {
  std::filesystem::path packaged = Application::AssetsPath() / "fonts" / "DejaVuSans.ttf";
  std::error_code ec;
  // With an empty assets path, `packaged` would be relative to the working directory. The
  // error_code overload makes a failed check count as absent instead of throwing.
  if (!Application::AssetsPath().empty() && std::filesystem::exists(packaged, ec)) return packaged;
  return KEL_SYSTEM_FONT;
}

// The full square is allocated whatever rows_ is, so growing changes only rows_, not the stride.
// Clearing glyphs_ ends every reference Get has returned.
void Font::ResetAtlas() {
  atlas_.reset(static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 1)));
  if (!atlas_) throw std::bad_alloc();
  glyphs_.clear();
  shelfX_ = shelfY_ = 1;
  shelfHeight_ = 0;
  ++atlasVersion_;
  // Every row counts as changed, so a copy of any earlier version is refreshed whole.
  rowVersions_.assign(kAtlasSize, atlasVersion_);
}

// Trims unchanged rows from both ends only: changes in rows 1..10 and 40..50 give [1, 51), the
// untouched middle included.
std::pair<int, int> Font::RowsChangedSince(std::uint32_t since) const {
  int first = 0, end = rows_;
  while (first < end && rowVersions_[static_cast<std::size_t>(first)] <= since) ++first;
  while (end > first && rowVersions_[static_cast<std::size_t>(end - 1)] <= since) --end;
  return {first, end};
}

// Finds room for w × h texels, keeping one empty texel between glyphs so linear filtering does not
// mix neighbours. In an empty atlas a 10 × 12 glyph lands at (1, 1), the next starts at x = 12,
// and a following shelf at y = 14 if none is taller.
bool Font::Place(int w, int h, int& x, int& y) {
  if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return false;
  if (shelfX_ + w + 1 > kAtlasSize) {
    shelfX_ = 1;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > rows_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

// The reference holds until a later call restarts the atlas; mere insertions leave it valid.
const Font::Glyph& Font::Get(char32_t codepoint, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  // The size fits the low 8 bits because it is clamped to 200: 'A' (65) at 16 pixels gives 65 *
  // 256 + 16 = 16656.
  std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 8) | static_cast<std::uint64_t>(pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph g;
  if (loaded_) {
    float scale = stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixelSize));
    int index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->font, index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&info_->font, index, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
      int ax, ay;
      if (!Place(w, h, ax, ay)) {
        rows_ = std::min(kAtlasSize, rows_ * 2);  // the glyphs' coordinates change: start over
        ResetAtlas();
        // Too big even for an empty atlas: kept as invisible with its advance, so it is not
        // retried at each call.
        if (!Place(w, h, ax, ay)) return glyphs_[key] = g;
      }
      stbtt_MakeGlyphBitmap(&info_->font, atlas_.get() + static_cast<std::size_t>(ay) * kAtlasSize + static_cast<std::size_t>(ax),
                            w, h, kAtlasSize, scale, scale, index);
      // Raised before the rows are stamped, so a copy made at the previous version sees them as
      // newer.
      ++atlasVersion_;
      std::fill_n(rowVersions_.begin() + ay, h, atlasVersion_);
      const float inv = 1.f / kAtlasSize, invRows = 1.f / static_cast<float>(rows_);
      g.x0 = static_cast<float>(x0);
      g.x1 = static_cast<float>(x1);
      // A box from -12 to 3 becomes y0 = -3, y1 = 12. The top edge y1 therefore goes with v0, the
      // glyph's first atlas row.
      g.y0 = static_cast<float>(-y1);  // stb's y grows downward
      g.y1 = static_cast<float>(-y0);
      g.u0 = static_cast<float>(ax) * inv;
      g.v0 = static_cast<float>(ay) * invRows;
      g.u1 = static_cast<float>(ax + w) * inv;
      g.v1 = static_cast<float>(ay + h) * invRows;
      g.visible = true;
    }
  }
  return glyphs_[key] = g;
}

// Keeps the unscaled advance, so one lookup serves every size; without a font it is Get's zero.
float Font::Advance(char32_t codepoint, int pixelSize) {
  if (!loaded_) return Get(codepoint, pixelSize).advance;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  auto it = advanceUnits_.find(codepoint);
  if (it == advanceUnits_.end()) {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->font, stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint)), &advance, &bearing);
    it = advanceUnits_.emplace(codepoint, advance).first;
  }
  return static_cast<float>(it->second) * stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixelSize));
}

float Font::Kerning(char32_t a, char32_t b, int pixelSize) const {
  if (!loaded_) return 0;
  float scale = stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixelSize));
  // Looking a pair up in the font's tables is slow, and the pages lay out the same texts every
  // frame: the pairs met are kept, in font units (for every size), up to a bound.
  const std::uint64_t key = static_cast<std::uint64_t>(a) << 32 | b;
  auto it = kernUnits_.find(key);
  if (it == kernUnits_.end()) {
    // Emptied whole before inserting, so the bound holds; dropped pairs are simply looked up
    // again.
    if (kernUnits_.size() >= kMaxKernPairs) kernUnits_.clear();
    it = kernUnits_.emplace(key, stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b))).first;
  }
  return static_cast<float>(it->second) * scale;
}

float Font::Ascent(int pixelSize) const {
  if (!loaded_) return static_cast<float>(pixelSize) * 0.8f;
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
  return static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixelSize));
}

// stb gives descent as negative, below the baseline, so subtracting it adds its depth: 1900 -
// (-480) + 0 = 2380 font units, then scaled.
float Font::LineHeight(int pixelSize) const {
  if (!loaded_) return static_cast<float>(pixelSize);
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
  return static_cast<float>(ascent - descent + gap) * stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixelSize));
}

}  // namespace kel
