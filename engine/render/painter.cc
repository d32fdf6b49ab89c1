// The painter collects triangles in batches of one texture and one clip rectangle.
#include "engine/render/painter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/render/font.h"

namespace kel {
namespace {

// Each channel is clamped to 0..1 and rounded to a byte, red lowest and alpha highest: {1, 0.5, 0,
// 1} gives 255, 128, 0, 255, packed as 0xFF0080FF.
std::uint32_t PackColor(Color c) {
  auto b = [](float v) { return static_cast<std::uint32_t>(std::lround(mathf::Clamp01(v) * 255.f)); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

// Rectangles that don't meet give a zero width or height, not a negative one: x 0..10 against x
// 20..25 gives x 20, width 0. A clip made from them therefore stays empty however many more are
// pushed.
PixelRect Intersect(PixelRect a, PixelRect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
    // can't start a character.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {  // stray or cut-off byte
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload, and each later byte adds six bits: E2 82 AC goes
    // 0x2, 0x82, 0x20AC.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Overlong forms, surrogates and values past Unicode's end are refused too. Only one byte is
    // skipped, so decoding picks up again at the next possible lead byte; C0 80 gives two
    // replacement characters.
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

Painter::Painter() = default;
// Defined here, where font.h is included, because deleting the font that font_ owns needs its full
// type.
Painter::~Painter() = default;

Font& Painter::GetFont() {
  if (!font_) font_ = std::make_unique<Font>(Font::DefaultPath());
  return *font_;
}

// Drops the page's geometry and clips but keeps the font and the fitted text sizes, which stay
// useful from page to page.
void Painter::Clear() {
  vertices_.clear();
  batches_.clear();
  clips_.clear();
}

// The stack holds rectangles already cut by their parents, so the top one alone is the clip in
// force and a nested clip can't reach outside the one around it.
void Painter::PushClip(PixelRect rect) {
  clips_.push_back(clips_.empty() ? rect : Intersect(clips_.back(), rect));
}

void Painter::PopClip() {
  assert(!clips_.empty() && "PopClip without PushClip");
  if (!clips_.empty()) clips_.pop_back();
}

// Plain colour and text alternate on most pages (a button, its label, the next button): each
// switch is a draw call. Plain pieces up to this many pixels in all join the text around them,
// whose program draws them at the cost of a texture look-up a pixel.
constexpr float kPlainAreaWithText = 256.f * 256.f;

// Only the last batch may be extended, since joining an earlier one would change what is painted
// over what. Text holding 10000 plain pixels refuses a 300 × 200 panel (70000 is over 65536),
// while plain pieces join a purely plain batch at any size. A glow stands alone because its
// backdrop belongs to the whole batch. The reference lasts until the next batch is added.
Painter::Batch& Painter::BatchFor(const std::shared_ptr<const Texture>& texture, bool fontAtlas, float plainArea, bool glow) {
  bool clipped = !clips_.empty();
  PixelRect clip = clipped ? clips_.back() : PixelRect{};
  if (!batches_.empty() && !glow && !batches_.back().glow) {
    Batch& last = batches_.back();
    if (last.texture == texture && last.clipped == clipped && (!clipped || last.clip == clip)) {
      if (last.fontAtlas == fontAtlas || last.plainArea + plainArea <= kPlainAreaWithText) {
        last.fontAtlas = last.fontAtlas || fontAtlas;
        last.plainArea += plainArea;
        return last;
      }
    }
  }
  Batch b;
  b.texture = texture;
  b.fontAtlas = fontAtlas;
  b.clipped = clipped;
  b.clip = clip;
  b.plainArea = plainArea;
  b.glow = glow;
  // A batch is one unbroken run of vertices from here, so its triangles must be added before
  // another batch is begun.
  b.first = static_cast<std::uint32_t>(vertices_.size());
  batches_.push_back(std::move(b));
  return batches_.back();
}

// Counts towards the last batch, so BatchFor must have been called first.
void Painter::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
  vertices_.insert(vertices_.end(), {a, b, c});
  batches_.back().count += 3;
}

void Painter::DrawQuad(PixelRect r, Color color, const std::shared_ptr<const Texture>& texture, PixelRect uv) {
  if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
  if (!clips_.empty() && Intersect(clips_.back(), r).width <= 0) return;
  // The same kPlainU at every corner marks the piece as plain: should it share a batch with text,
  // the shader then puts white in place of the atlas texel.
  if (!texture) uv = {kPlainU, kPlainU, 0, 0};
  BatchFor(texture, false, texture ? 0.f : r.width * r.height);
  std::uint32_t c = PackColor(color);
  Vertex v0{r.x, r.y, uv.x, uv.y, c};
  Vertex v1{r.x + r.width, r.y, uv.x + uv.width, uv.y, c};
  Vertex v2{r.x + r.width, r.y + r.height, uv.x + uv.width, uv.y + uv.height, c};
  Vertex v3{r.x, r.y + r.height, uv.x, uv.y + uv.height, c};
  Triangle(v0, v1, v2);
  Triangle(v0, v2, v3);
}

// Drawn as a fan from the first corner, so the corners must go in order around a convex outline.
void Painter::DrawPolygon(std::span<const PaintVertex> corners, Color color, const std::shared_ptr<const Texture>& texture) {
  if (corners.size() < 3 || color.a <= 0) return;
  float area = 0;  // of the fan, when it is plain
  if (!texture)
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
      const Vector2 a = corners[i].position - corners[0].position, b = corners[i + 1].position - corners[0].position;
      // Half the cross product is a triangle's area: a 10 × 10 square adds 50 twice, the 100
      // pixels BatchFor weighs against its limit.
      area += std::fabs(a.x * b.y - a.y * b.x) * 0.5f;
    }
  BatchFor(texture, false, area);
  std::uint32_t c = PackColor(color);
  const bool plain = !texture;
  auto vtx = [c, plain](const PaintVertex& p) {
    return Vertex{p.position.x, p.position.y, plain ? kPlainU : p.uv.x, plain ? kPlainU : p.uv.y, c};
  };
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) Triangle(vtx(corners[0]), vtx(corners[i]), vtx(corners[i + 1]));
}

// Here uv is the place in the light's ellipse, which the glow program measures from (0, 0), so the
// plain marker can't be used. A light with no alpha is still drawn if its backdrop shows.
void Painter::DrawGlow(std::span<const PaintVertex> corners, Color color, Color backdrop) {
  if (corners.size() < 3 || (color.a <= 0 && backdrop.a <= 0)) return;
  BatchFor(nullptr, false, 0, true).backdrop = backdrop;
  const std::uint32_t c = PackColor(color);
  auto vtx = [c](const PaintVertex& p) { return Vertex{p.position.x, p.position.y, p.uv.x, p.uv.y, c}; };
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) Triangle(vtx(corners[0]), vtx(corners[i]), vtx(corners[i + 1]));
}

namespace {

struct Line {
  std::size_t begin, end;  // code points
  float width;
};

// Kerning counts only between pairs inside the run, so a line's width owes nothing to the
// character after it.
float RunWidth(Font& font, const std::vector<char32_t>& text, std::size_t begin, std::size_t end, int px) {
  float w = 0;
  for (std::size_t i = begin; i < end; ++i) {
    w += font.Advance(text[i], px);
    if (i + 1 < end) w += font.Kerning(text[i], text[i + 1], px);
  }
  return w;
}

// Lines are index ranges into `text`, without the newline or space that ended them. With 10 pixels
// a character and a width of 55, "aa bb cc" breaks at the second space, into [0, 5) and [6, 8).
std::vector<Line> LayOut(Font& font, const std::vector<char32_t>& text, int px, float maxWidth, bool wrap) {
  std::vector<Line> lines;
  std::size_t start = 0;
  // Runs one past the end to close the last paragraph; empty text therefore gives one line of zero
  // width.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != U'\n') continue;
    // One paragraph [start, i): break greedily at spaces.
    std::size_t lineStart = start;
    while (true) {
      std::size_t lineEnd = i;
      if (wrap && maxWidth > 0 && RunWidth(font, text, lineStart, i, px) > maxWidth) {
        std::size_t lastSpace = lineStart;
        for (std::size_t k = lineStart; k < i; ++k) {
          // A space at the very start of a line is no break point, as breaking there would make an
          // empty line.
          if (text[k] == U' ' && k > lineStart) {
            if (RunWidth(font, text, lineStart, k, px) > maxWidth) break;
            lastSpace = k;
          }
        }
        // With no space that fits, the rest of the paragraph becomes one line wider than
        // `maxWidth`; FitTextSize turns such a size down.
        if (lastSpace > lineStart) lineEnd = lastSpace;
      }
      lines.push_back({lineStart, lineEnd, RunWidth(font, text, lineStart, lineEnd, px)});
      if (lineEnd >= i) break;
      lineStart = lineEnd + 1;  // the space that broke the line is dropped
    }
    start = i + 1;
  }
  return lines;
}

}  // namespace

// Gives the largest size at which the wrapped text stays inside the box, or the smallest allowed
// when none does.
int Painter::FitTextSize(std::string_view utf8, PixelRect box, int maxPixelSize, int minPixelSize) {
  maxPixelSize = std::clamp(maxPixelSize, 1, Font::kMaxPixelSize);
  minPixelSize = std::clamp(minPixelSize, 1, maxPixelSize);
  if (utf8.empty() || minPixelSize == maxPixelSize) return maxPixelSize;
  std::string key(utf8);
  // The box's position is part of the key, so the same text in a moved box is fitted afresh.
  key.append(reinterpret_cast<const char*>(&box), sizeof box)
      .append(reinterpret_cast<const char*>(&maxPixelSize), sizeof maxPixelSize)
      .append(reinterpret_cast<const char*>(&minPixelSize), sizeof minPixelSize);
  if (auto it = fitSizes_.find(key); it != fitSizes_.end()) return it->second;
  Font& font = GetFont();
  auto text = DecodeUtf8(utf8);
  auto fits = [&](int px) {
    auto lines = LayOut(font, text, px, box.width, true);
    if (font.LineHeight(px) * static_cast<float>(lines.size()) > box.height) return false;
    return std::all_of(lines.begin(), lines.end(), [&](const Line& l) { return l.width <= box.width; });
  };
  // Widths and line heights grow with the size, so the largest size that fits is found by halving.
  int lo = minPixelSize, hi = maxPixelSize;
  if (fits(hi)) {
    lo = hi;
  } else {
    while (lo < hi) {
      // Rounding up keeps the search moving: with lo 10 and hi 11, rounding down would try 10
      // again without end.
      int mid = (lo + hi + 1) / 2;
      if (fits(mid)) lo = mid;
      else hi = mid - 1;
    }
  }
  if (fitSizes_.size() > 512) fitSizes_.clear();  // texts on screen are few; keep the cache small
  fitSizes_.emplace(std::move(key), lo);
  return lo;
}

Vector2 Painter::MeasureText(std::string_view utf8, float pixelSize) {
  Font& font = GetFont();
  // Rounded and clamped as in DrawText, so both lay out at the same pixel size.
  int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, Font::kMaxPixelSize);
  auto text = DecodeUtf8(utf8);
  auto lines = LayOut(font, text, px, 0, false);
  float w = 0;
  for (const Line& l : lines) w = std::max(w, l.width);
  return {w, font.LineHeight(px) * static_cast<float>(lines.size())};
}

void Painter::DrawText(std::string_view utf8, PixelRect box, float pixelSize, Color color, HorizontalAlign h,
                       VerticalAlign v, bool wrap) {
  if (utf8.empty() || color.a <= 0) return;
  Font& font = GetFont();
  int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, Font::kMaxPixelSize);
  auto text = DecodeUtf8(utf8);
  auto lines = LayOut(font, text, px, box.width, wrap);
  float lineHeight = font.LineHeight(px);
  float total = lineHeight * static_cast<float>(lines.size());
  // Y grows upwards, so lines run down from `top`. For a box from y 100, 50 high, with 30 of text,
  // Middle gives 140 and the text fills 110 to 140.
  float top = v == VerticalAlign::Top      ? box.y + box.height
              : v == VerticalAlign::Middle ? box.y + box.height * 0.5f + total * 0.5f
                                           : box.y + total;
  std::uint32_t c = PackColor(color);
  // Baselines and line starts are put on whole pixels, and the step between lines is rounded to
  // keep them there.
  float baseline = std::round(top - font.Ascent(px));
  for (const Line& line : lines) {
    float x = h == HorizontalAlign::Left     ? box.x
              : h == HorizontalAlign::Center ? box.x + (box.width - line.width) * 0.5f
                                             : box.x + box.width - line.width;
    x = std::round(x);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      // Fetch before batching: a glyph may restart the atlas.
      Font::Glyph g = font.Get(text[i], px);
      if (g.visible) {
        BatchFor(nullptr, true);
        // The lower corners take v1 and the upper ones v0, as the atlas's v runs opposite to the
        // page's y.
        Vertex a{x + g.x0, baseline + g.y0, g.u0, g.v1, c};
        Vertex b{x + g.x1, baseline + g.y0, g.u1, g.v1, c};
        Vertex cc{x + g.x1, baseline + g.y1, g.u1, g.v0, c};
        Vertex d{x + g.x0, baseline + g.y1, g.u0, g.v0, c};
        Triangle(a, b, cc);
        Triangle(a, cc, d);
      }
      // Glyphs with nothing to show, such as spaces, still move the pen.
      x += g.advance;
      if (i + 1 < line.end) x += font.Kerning(text[i], text[i + 1], px);
    }
    baseline -= std::round(lineHeight);
  }
}

}  // namespace kel
