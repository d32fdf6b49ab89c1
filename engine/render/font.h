// Font: DejaVu Sans rasterised on demand (stb_truetype) into one grey atlas the painter's
// text is drawn from. Private to the render module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kel {

class Font {
 public:
  /// The atlas's width, and the most rows it grows to.
  static constexpr int kAtlasSize = 1024;
  /// The rows an atlas starts with (what the menu's texts need); a full atlas starts over at
  /// twice its rows until it has kAtlasSize.
  static constexpr int kFirstRows = 512;
  static constexpr int kMaxPixelSize = 200;

  /// Loads the font file; without one every glyph is an empty box's advance and a log line
  /// says so.
  explicit Font(const std::filesystem::path& path);
  ~Font();
  /// The game's font: DejaVu Sans from the assets folder, else the system's copy.
  static std::filesystem::path DefaultPath();

  struct Glyph {
    // Quad corners relative to the pen on the baseline, y up; atlas coordinates 0..1 (v down).
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
    bool visible = false;
  };
  /// The glyph of `codepoint` at `pixelSize` (a whole number of pixels, clamped to 1..200).
  /// Missing glyphs come out as the font's missing-glyph box.
  const Glyph& Get(char32_t codepoint, int pixelSize);
  float Kerning(char32_t a, char32_t b, int pixelSize) const;
  /// The pen's advance after `codepoint` at `pixelSize`, as Get gives it, without
  /// rasterising the glyph (for measuring texts at sizes that may never be drawn).
  float Advance(char32_t codepoint, int pixelSize);
  /// Distance from the top of a line to its baseline, and the line height.
  float Ascent(int pixelSize) const;
  float LineHeight(int pixelSize) const;

  bool Loaded() const { return loaded_; }
  /// One byte of coverage a pixel, kAtlasSize wide and AtlasRows() tall, rows from the top.
  const std::uint8_t* Atlas() const { return atlas_.get(); }
  /// The atlas's rows now; glyphs' v coordinates are fractions of it.
  int AtlasRows() const { return rows_; }
  /// Grows when glyphs are added; the renderer refreshes its copy when it changes.
  std::uint32_t AtlasVersion() const { return atlasVersion_; }
  /// The rows of the atlas changed after version `since`, as [first, end) (empty when none),
  /// so that a copy made at that version needs only those.
  std::pair<int, int> RowsChangedSince(std::uint32_t since) const;

 private:
  struct Info;
  bool Place(int w, int h, int& x, int& y);
  void ResetAtlas();

  struct Free {
    void operator()(std::uint8_t* p) const;
  };

  std::unique_ptr<Info> info_;
  bool loaded_ = false;
  // Zeroed by the system rather than written, so rows no glyph reached take no memory.
  std::unique_ptr<std::uint8_t, Free> atlas_;
  std::uint32_t atlasVersion_ = 1;
  std::vector<std::uint32_t> rowVersions_;  // the version at which each row last changed
  int rows_ = kFirstRows;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::unordered_map<char32_t, int> advanceUnits_;  // in font units, for every size
  static constexpr std::size_t kMaxKernPairs = 4096;
  mutable std::unordered_map<std::uint64_t, int> kernUnits_;  // likewise, by the pair
};

}  // namespace kel
