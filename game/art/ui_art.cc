// The recipes of the game's UI pictures. Every picture is drawn here from shapes (and the
// logo and a few glyph icons from the bold DejaVu face through stb_truetype's distance
// fields); nothing is loaded from an image file.
#include "game/art/ui_art.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <future>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"
#include "game/art/picture.h"

#ifndef KELVORA_BOLD_FONT
// The fallback path, used unless the build defines its own. If no face can be read there, painting
// goes on: BoldFace logs an error and its distance maps come out flat, so text is simply absent.
#define KELVORA_BOLD_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace kelvora {
namespace {

using art::Circle;
using art::Offset;
using art::Picture;
using art::Polygon;
using art::Ring;
using art::RoundBox;
using art::Segment;
using art::Shape;
using art::Subtract;
using art::Union;
using kel::Color;
using kel::Vector2;

constexpr float kPi = 3.14159265f;

// Multiplies the colour channels and leaves alpha alone. The clamp is at the top end only, so `k`
// must not be negative. A channel that hits the clamp shifts the hue: 0.98 × 1.35 = 1.32 becomes
// 1, while 0.55 × 1.35 = 0.74 keeps its full gain.
Color Scale(Color c, float k) { return {std::min(1.f, c.r * k), std::min(1.f, c.g * k), std::min(1.f, c.b * k), c.a}; }
const Color kWhite = Color::White();
const Color kGold{1.f, 0.8f, 0.2f, 1};
const Color kGoldDark{0.78f, 0.45f, 0.05f, 1};

// ---------------------------------------------------------------------------------------------
// Text as a distance field, from the bold face

class BoldFace {
 public:
  // stb_truetype does not copy the font: `info_` keeps a pointer into the bytes of `file_`. So
  // `file_` must not be resized after stbtt_InitFont, and a copied BoldFace would still read the
  // first one's bytes.
  BoldFace() {
    std::error_code ec;
    // The error_code form reports a missing file in `ec` instead of throwing. The size it returns
    // then is a huge number, so `ec` has to be tested before the resize.
    const auto size = std::filesystem::file_size(KELVORA_BOLD_FONT, ec);
    std::ifstream in(KELVORA_BOLD_FONT, std::ios::binary);
    if (in && !ec) {
      file_.resize(static_cast<std::size_t>(size));  // read at its size: no growing copies
      // A short read empties `file_`, which the next check turns into `ok_` = false; a half-read
      // face does not reach stb.
      if (!in.read(reinterpret_cast<char*>(file_.data()), static_cast<std::streamsize>(size))) file_.clear();
    }
    // The order of the tests matters: an empty file stops at the first one, before stb looks at
    // the data. Index 0 picks the first face of a font collection.
    ok_ = !file_.empty() && stbtt_InitFont(&info_, file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), 0)) != 0;
    if (!ok_) kel::Log::Error(std::string("ART: the bold face '") + KELVORA_BOLD_FONT + "' cannot be read; the logo is drawn without letters");
  }
  bool Ok() const { return ok_; }

  // A distance map (pixels, negative inside) of `text` `pixelHeight` tall, centred in a
  // picture of w × h. Far pixels read `spread`.
  std::vector<float> DistanceMap(const std::string& text, float pixelHeight, int w, int h, float spread) const {
    // Pixels that no letter reaches keep `spread`, which reads as outside. Without a face the
    // whole map stays so. In Logo that is 2 × 10 = 20 full-size pixels, beyond its outline and
    // shadow, and no pixel is painted.
    std::vector<float> map(static_cast<std::size_t>(w) * h, spread);
    if (!ok_) return map;
    float scale = stbtt_ScaleForPixelHeight(&info_, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
    float width = 0;
    // First pass: add up the advances to find the width of the line, so that it can be centred.
    // The drawing loop must advance by the same rule, without kerning in either, or the text sits
    // off centre. Each char is taken as a code point, so `text` must be ASCII.
    for (char ch : text) {
      int adv = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&info_, ch, &adv, &lsb);
      width += static_cast<float>(adv) * scale;
    }
    float penX = (static_cast<float>(w) - width) / 2;
    // stb gives `descent` as a negative number, so the sum is the difference of the two heights.
    // With a scaled ascent of 80 and descent of -20 the baseline is h/2 + 30, and the line spans
    // h/2 - 50 to h/2 + 50.
    float baseline = static_cast<float>(h) / 2 + static_cast<float>(ascent + descent) * scale / 2;
    // The glyph bitmap has to reach past `spread`, so that its border has already fallen to the
    // far value and joins the untouched map without a step.
    const int padding = static_cast<int>(spread) + 2;
    // Puts 128 byte levels on `spread` pixels. With a spread of 8 that is 16 levels a pixel: byte
    // 128 is the outline, 0 is 8 pixels outside, and 255 is about 7.9 pixels inside, where deeper
    // distances saturate.
    const float perPixel = 128.f / spread;
    for (char ch : text) {
      int gw = 0, gh = 0, xoff = 0, yoff = 0;
      unsigned char* sdf = stbtt_GetCodepointSDF(&info_, scale, ch, padding, 128, perPixel, &gw, &gh, &xoff, &yoff);
      // A glyph without an outline, such as a space, gives a null bitmap. Nothing is drawn for it,
      // but the pen still advances below.
      if (sdf) {
        // The bitmap is placed on whole pixels, with the offsets leading from the pen to its
        // top-left corner. `penX` itself stays fractional, so the rounding of one letter does not
        // add up along the line.
        int ox = static_cast<int>(std::lround(penX)) + xoff, oy = static_cast<int>(std::lround(baseline)) + yoff;
        for (int y = 0; y < gh; ++y)
          for (int x = 0; x < gw; ++x) {
            int px = ox + x, py = oy + y;
            // Padded bitmaps may hang over the edge of the picture; that part is dropped.
            if (px < 0 || py < 0 || px >= w || py >= h) continue;
            float d = (128.f - static_cast<float>(sdf[y * gw + x])) / perPixel;
            float& m = map[static_cast<std::size_t>(py) * w + px];
            // The smaller distance wins, which is the union of the letters. Padded bitmaps of
            // neighbours overlap, and a plain store would let the far values of one letter wipe
            // out the edge of the one before.
            m = std::min(m, d);
          }
        stbtt_FreeSDF(sdf, nullptr);
      }
      int adv = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&info_, ch, &adv, &lsb);
      penX += static_cast<float>(adv) * scale;
    }
    return map;
  }

 private:
  std::vector<unsigned char> file_;
  stbtt_fontinfo info_{};
  bool ok_ = false;
};

// A shape read from a distance map (bilinear), shifted by (dx, dy).
Shape MapShape(const std::vector<float>& map, int w, int h, float dx = 0, float dy = 0) {
  // One shared copy of the map: the shape outlives the caller's local vector, and copies of the
  // shape share the pixels instead of duplicating them.
  auto data = std::make_shared<const std::vector<float>>(map);
  return [data, w, h, dx, dy](float x, float y) {
    // Entry i stands for the pixel centre i + 0.5. So x = 10.5 reads entry 10 exactly, and x = 11
    // reads halfway between 10 and 11. Points beyond the map take the value at its border.
    float fx = std::clamp(x - dx - 0.5f, 0.f, static_cast<float>(w - 1)), fy = std::clamp(y - dy - 0.5f, 0.f, static_cast<float>(h - 1));
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    // On the last column or row the neighbour would be past the end. Its weight is 0 there, but
    // the index must still be valid.
    int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    const auto& m = *data;
    auto at = [&](int xx, int yy) { return m[static_cast<std::size_t>(yy) * w + xx]; };
    float top = at(x0, y0) * (1 - tx) + at(x1, y0) * tx, bottom = at(x0, y1) * (1 - tx) + at(x1, y1) * tx;
    return top * (1 - ty) + bottom * ty;
  };
}

// ---------------------------------------------------------------------------------------------
// Buttons, panels and cards

// A game button: shadow, lip, body with a gradient, gloss and a thin light edge.
std::shared_ptr<kel::Sprite> Button(int w, int h, Color base, const char* name) {
  return art::PaintedSprite(w, h, name, [=](Picture& p) {
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // All measures follow from the size. For 360 × 120: pad 9.6, r 36, lip 8.4, and below that bh
    // 47.16 and cy 52.92, so the body runs from 5.76 to 100.08 and the lip shows down to 108.48.
    float pad = fh * 0.08f, r = std::min(fw, fh) * 0.3f;
    float cx = fw / 2, hw = fw / 2 - pad, lip = fh * 0.07f;
    float top = pad * 0.6f, bottom = fh - pad * 1.2f;
    // The lip's height is taken off before halving, so a box of the body's size moved down by
    // `lip` ends exactly at `bottom`.
    float bh = (bottom - top - lip) / 2;
    float cy = top + bh;
    // Layers go from back to front, as each blends over the last. The shadow box ends at fh - pad
    // × 0.8, which leaves as many rows beneath it as its softness.
    p.Shadow(RoundBox(cx, cy + lip + pad * 0.4f, hw, bh, r), {0, 0, 0, 0.45f}, pad * 0.8f);
    p.Fill(RoundBox(cx, cy + lip, hw, bh, r), Scale(base, 0.55f));
    Shape body = RoundBox(cx, cy, hw, bh, r);
    p.FillVertical(body, Scale(base, 1.35f), Scale(base, 0.92f), cy - bh, cy + bh);
    // The gloss covers the upper half of the body, from cy - 0.9 bh down to cy, and has nearly
    // faded out at its lower edge.
    p.FillVertical(RoundBox(cx, cy - bh * 0.45f, hw - r * 0.35f, bh * 0.45f, r * 0.8f), {1, 1, 1, 0.32f}, {1, 1, 1, 0.04f},
                   cy - bh, cy);
    // The fixed 0.6 keeps the edge visible on a small button, where the share of the height alone
    // would be a fraction of a pixel.
    p.Fill(Ring(body, fh * 0.012f + 0.6f), {1, 1, 1, 0.55f});
  });
}

std::shared_ptr<kel::Sprite> RoundButton(int size, Color base, const char* name) {
  return art::PaintedSprite(size, size, name, [=](Picture& p) {
    // At size 128: r 53.76 and lip 6.4. The body sits 1.92 above the centre and the lip disc 6.4
    // below it, so a crescent of 8.32 pixels shows under the body.
    float s = static_cast<float>(size), c = s / 2, r = s * 0.42f, lip = s * 0.05f;
    p.Shadow(Circle(c, c + lip * 1.4f, r), {0, 0, 0, 0.45f}, s * 0.05f);
    p.Fill(Circle(c, c + lip, r), Scale(base, 0.55f));
    Shape body = Circle(c, c - lip * 0.3f, r);
    p.FillVertical(body, Scale(base, 1.35f), Scale(base, 0.9f), c - r, c + r);
    p.FillVertical(RoundBox(c, c - r * 0.45f, r * 0.7f, r * 0.42f, r * 0.42f), {1, 1, 1, 0.3f}, {1, 1, 1, 0.03f}, c - r, c);
    p.Fill(Ring(body, s * 0.014f + 0.6f), {1, 1, 1, 0.6f});
  });
}

// The on-screen controls sit over the 3D view: see-through, with a bright rim so they read on
// sky and on asphalt alike.
std::shared_ptr<kel::Sprite> TouchPad() {
  return art::PaintedSprite(160, 160, "Touch Pad", [=](Picture& p) {
    Shape body = Circle(80, 80, 70);
    p.Shadow(Circle(80, 83, 70), {0, 0, 0, 0.3f}, 6);
    // The gradient runs over the disc's own extent, 80 - 70 to 80 + 70. The half alpha lets the 3D
    // view through; the rim drawn last is the most opaque layer.
    p.FillVertical(body, {0.42f, 0.45f, 0.52f, 0.5f}, {0.2f, 0.22f, 0.28f, 0.5f}, 10, 150);
    p.FillVertical(RoundBox(80, 48, 46, 24, 24), {1, 1, 1, 0.18f}, {1, 1, 1, 0.02f}, 24, 72);
    p.Fill(Ring(body, 2.5f), {1, 1, 1, 0.75f});
  });
}

std::shared_ptr<kel::Sprite> TouchPedal() {
  return art::PaintedSprite(120, 160, "Touch Pedal", [=](Picture& p) {
    Shape body = RoundBox(60, 80, 52, 72, 18);
    p.Shadow(RoundBox(60, 84, 52, 72, 18), {0, 0, 0, 0.3f}, 6);
    p.FillVertical(body, {0.42f, 0.45f, 0.52f, 0.55f}, {0.2f, 0.22f, 0.28f, 0.55f}, 8, 152);
    // Five grip bars at y = 36, 58, 80, 102 and 124, evenly placed about the pedal's centre at 80.
    for (int i = 0; i < 5; ++i) p.Fill(RoundBox(60, 36 + 22.f * static_cast<float>(i), 34, 4, 4), {0, 0, 0, 0.22f});
    p.Fill(Ring(body, 2.5f), {1, 1, 1, 0.75f});
  });
}

std::shared_ptr<kel::Sprite> Panel(int w, int h, const char* name) {
  return art::PaintedSprite(w, h, name, [=](Picture& p) {
    // The margin and corner radius are fixed pixels, not shares of the size, so panels of
    // different sizes get the same border and corners.
    float fw = static_cast<float>(w), fh = static_cast<float>(h), pad = 8, r = 22;
    Shape body = RoundBox(fw / 2, fh / 2, fw / 2 - pad, fh / 2 - pad, r);
    p.Shadow(RoundBox(fw / 2, fh / 2 + 3, fw / 2 - pad, fh / 2 - pad, r), {0, 0, 0, 0.5f}, pad);
    p.FillVertical(body, {0.14f, 0.24f, 0.46f, 0.97f}, {0.05f, 0.09f, 0.21f, 0.97f}, pad, fh - pad);
    // The sheen box ends at pad + 40 + 34 = pad + 74, the row where its gradient reaches alpha 0,
    // so it has no visible lower edge.
    p.FillVertical(RoundBox(fw / 2, pad + 40, fw / 2 - pad - 6, 34, 18), {1, 1, 1, 0.10f}, {1, 1, 1, 0.f}, pad, pad + 74);
    p.Fill(Ring(body, 2.f), {0.55f, 0.8f, 1.f, 0.9f});
    // Shrinking the body by 8 moves its outline inwards, which gives a second, fainter line
    // parallel to the rim.
    p.Fill(Ring(Offset(body, -8), 0.8f), {0.55f, 0.8f, 1.f, 0.3f});
  });
}

// The title ribbon: a red band with folded, notched ends.
std::shared_ptr<kel::Sprite> Ribbon() {
  return art::PaintedSprite(480, 120, "Ribbon", [=](Picture& p) {
    // The fifth corner, (34, 72), lies inside the left edge and cuts the notch. Both tails are
    // painted before the band, which starts at x = 68, so their inner ends up to 90 disappear
    // under it.
    p.Fill(Polygon({{8, 40}, {90, 40}, {90, 104}, {8, 104}, {34, 72}}), {0.55f, 0.08f, 0.1f, 1});
    p.Fill(Polygon({{472, 40}, {390, 40}, {390, 104}, {472, 104}, {446, 72}}), {0.55f, 0.08f, 0.1f, 1});
    // The dark triangle is the fold between tail and band. It starts at y = 86, two rows above the
    // band's lower edge at 88, so no gap opens between them.
    p.Fill(Polygon({{70, 86}, {90, 104}, {90, 86}}), {0.3f, 0.03f, 0.05f, 1});
    p.Fill(Polygon({{410, 86}, {390, 104}, {390, 86}}), {0.3f, 0.03f, 0.05f, 1});
    Shape band = RoundBox(240, 52, 172, 36, 6);
    p.Shadow(RoundBox(240, 56, 172, 36, 6), {0, 0, 0, 0.4f}, 6);
    p.FillVertical(band, {0.98f, 0.3f, 0.25f, 1}, {0.78f, 0.12f, 0.12f, 1}, 16, 88);
    p.Fill(Ring(Offset(band, -5), 1.2f), {1, 0.85f, 0.6f, 0.6f});
  });
}

std::shared_ptr<kel::Sprite> FocusFrame() {
  return art::PaintedSprite(240, 120, "Focus Frame", [=](Picture& p) {
    Shape box = RoundBox(120, 60, 112, 52, 28);
    // Both layers are rings, so the middle stays transparent and whatever the frame surrounds
    // shows through.
    p.Shadow(Ring(box, 3), {1, 0.9f, 0.3f, 0.6f}, 6);
    p.Fill(Ring(box, 3.5f), {1, 0.92f, 0.35f, 1});
  });
}

std::shared_ptr<kel::Sprite> DayCard(bool today) {
  return art::PaintedSprite(180, 240, today ? "Day Card Today" : "Day Card", [=](Picture& p) {
    Shape body = RoundBox(90, 118, 80, 108, 18);
    p.Shadow(RoundBox(90, 124, 80, 108, 18), {0, 0, 0, 0.45f}, 8);
    if (today) {
      p.FillVertical(body, {1.f, 0.78f, 0.25f, 1}, {0.93f, 0.42f, 0.08f, 1}, 10, 226);
      p.Fill(Ring(body, 3.f), {1, 0.98f, 0.75f, 1});
    } else {
      p.FillVertical(body, {0.2f, 0.42f, 0.78f, 1}, {0.1f, 0.2f, 0.45f, 1}, 10, 226);
      p.Fill(Ring(body, 2.f), {0.6f, 0.8f, 1.f, 0.8f});
    }
    // Both bands are see-through black, so they darken whichever gradient lies beneath and one
    // pair of colours serves both looks of the card.
    p.Fill(RoundBox(90, 40, 66, 20, 10), {0, 0, 0, 0.22f});   // the caption's band
    p.Fill(RoundBox(90, 202, 66, 19, 10), {0, 0, 0, 0.3f});   // the amount's band
  });
}

std::shared_ptr<kel::Sprite> CashBox() {
  return art::PaintedSprite(320, 80, "Cash Box", [=](Picture& p) {
    // The corner radius equals the half height, which makes the ends half circles.
    Shape body = RoundBox(160, 40, 150, 30, 30);
    p.FillVertical(body, {0.05f, 0.08f, 0.16f, 0.85f}, {0.02f, 0.04f, 0.1f, 0.85f}, 10, 70);
    p.Fill(Ring(body, 2), {1, 0.82f, 0.3f, 0.9f});
  });
}

// ---------------------------------------------------------------------------------------------
// Icons (128 × 128)

constexpr int kIcon = 128;

// Pictures from the bold face read it when they are painted: it is needed only then.
std::shared_ptr<kel::Sprite> GlyphIcon(const std::string& glyph, const char* name) {
  return art::PaintedSprite(kIcon, kIcon, name, [=](Picture& p) {
    // The face is local to the recipe, so the font is read again on each run. In return, recipes
    // running on different threads share no font state.
    const BoldFace face;
    // Distances are true up to 8 pixels outside the glyph and flat beyond, which is more than the
    // 3-pixel softness of the shadow needs.
    auto map = face.DistanceMap(glyph, 104, kIcon, kIcon, 8);
    p.Shadow(MapShape(map, kIcon, kIcon, 0, 3), {0, 0, 0, 0.35f}, 3);
    p.Fill(MapShape(map, kIcon, kIcon), kWhite);
  });
}

std::shared_ptr<kel::Sprite> IconFrom(const Shape& s, const char* name, Color c = kWhite) {
  return art::PaintedSprite(kIcon, kIcon, name, [=](Picture& p) {
    // Sampling the shape 3 pixels higher draws it 3 pixels lower: row 63 of the picture reads row
    // 60 of the shape.
    p.Shadow([s](float x, float y) { return s(x, y - 3); }, {0, 0, 0, 0.35f}, 3);
    p.Fill(s, c);
  });
}

Shape GearShape() {
  Shape s = Circle(64, 64, 34);
  for (int i = 0; i < 8; ++i) {
    float a = static_cast<float>(i) * kPi / 4;
    // Teeth stand 45 degrees apart. Each starts 30 from the centre, within the disc of 34, so it
    // is joined to it, and its round end reaches 46 + 9 = 55, inside the 64 there is to the
    // picture's edge.
    s = Union(s, Segment({64 + std::cos(a) * 30, 64 + std::sin(a) * 30}, {64 + std::cos(a) * 46, 64 + std::sin(a) * 46}, 9));
  }
  return Subtract(s, Circle(64, 64, 14));
}

Shape SpeakerShape() { return Polygon({{20, 48}, {42, 48}, {68, 24}, {68, 104}, {42, 80}, {20, 80}}); }

// Arcs to the right of (cx, cy): the band of a ring, only where x > cx + 4.
Shape RightArc(float cx, float cy, float r, float half) {
  Shape ring = Ring(Circle(cx, cy, r), half);
  // The maximum of two distances is the intersection of their shapes, here the ring and the
  // half-plane right of cx + 6. With cx = 66 the arc starts at x = 72, clear of the speaker, which
  // ends at 68.
  return [ring, cx](float x, float y) { return std::max(ring(x, y), cx + 6 - x); };
}

Shape SoundOnShape() { return Union(SpeakerShape(), Union(RightArc(66, 64, 20, 5), RightArc(66, 64, 38, 5))); }

Shape SoundOffShape() {
  return Union(SpeakerShape(), Union(Segment({82, 46}, {112, 82}, 6), Segment({112, 46}, {82, 82}, 6)));
}

Shape GlobeShape() {
  Shape s = Ring(Circle(64, 64, 46), 5);
  Shape meridian = [](float x, float y) {  // an ellipse ring, 20 wide and 46 tall
    float nx = (x - 64) / 20, ny = (y - 64) / 46;
    // Dividing by the half axes turns the ellipse into a unit circle, and × 20 brings the result
    // back to pixels. That scale fits the horizontal axis; towards the poles distances come out
    // smaller, so the line there is thicker.
    return (std::sqrt(nx * nx + ny * ny) - 1) * 20;
  };
  s = Union(s, Ring(meridian, 4.5f));
  // The equator needs no clipping: its ends, 44 from the centre plus a cap of 4.5, lie within the
  // outline band of 41 to 51.
  s = Union(s, Segment({20, 64}, {108, 64}, 4.5f));
  auto clipped = [](Shape band) {
    return Shape([band](float x, float y) { return std::max(band(x, y), art::Length(x - 64, y - 64) - 46); });
  };
  // The two parallels are drawn longer than the globe is wide at their height and then cut by the
  // disc of radius 46. At y = 42 the disc spans about x = 23.6 to 104.4, while the stroke runs
  // from 14 to 114.
  s = Union(s, clipped(Segment({14, 42}, {114, 42}, 4)));
  s = Union(s, clipped(Segment({14, 86}, {114, 86}, 4)));
  return s;
}

Shape TrophyShape() {
  Shape cup = Polygon({{34, 20}, {94, 20}, {90, 54}, {78, 72}, {50, 72}, {38, 54}});
  // The right handle is an arc kept beyond x = 94. The function mirrors it about x = 64: centre 40
  // instead of 88, same radius and thickness, kept where x < 34.
  Shape handles = Union(RightArc(88, 38, 16, 4.5f), [](float x, float y) {
    float d = std::abs(art::Length(x - 40, y - 38) - 16) - 4.5f;
    return std::max(d, x - 34);
  });
  Shape stem = RoundBox(64, 84, 7, 14, 2);
  Shape base = RoundBox(64, 104, 28, 8, 4);
  return Union(Union(cup, handles), Union(stem, base));
}

Shape ShareShape() {
  Shape s = Union(Circle(90, 32, 14), Union(Circle(38, 64, 14), Circle(90, 96, 14)));
  return Union(s, Union(Segment({38, 64}, {90, 32}, 5), Segment({38, 64}, {90, 96}, 5)));
}

Shape GamesShape() {
  Shape s = RoundBox(40, 40, 20, 20, 7);
  s = Union(s, RoundBox(88, 40, 20, 20, 7));
  s = Union(s, RoundBox(40, 88, 20, 20, 7));
  return Union(s, Circle(88, 88, 20));
}

Shape PersonShape() {
  Shape head = Circle(64, 40, 22);
  Shape body = [](float x, float y) {
    float d = art::Length(x - 64, y - 112) - 44;
    return std::max(d, 112 - y);  // the upper half of a disc
  };
  return Union(head, body);
}

Shape BackShape() { return Union(Polygon({{18, 64}, {58, 26}, {58, 102}}), RoundBox(78, 64, 32, 12, 4)); }
Shape CloseShape() { return Union(Segment({34, 34}, {94, 94}, 10), Segment({94, 34}, {34, 94}, 10)); }
Shape CheckShape() { return Union(Segment({26, 66}, {54, 94}, 10), Segment({54, 94}, {104, 36}, 10)); }
Shape PlayShape() { return Polygon({{38, 22}, {106, 64}, {38, 106}}); }
// A fat arrow head pointing up, its corners rounded; the other three are turns of it.
Shape ArrowShape(int quarterTurns) {
  const kel::Vector2 tip{0, -34}, left{-36, 24}, right{36, 24};
  auto turn = [quarterTurns](kel::Vector2 v) {
    // One step is a quarter turn clockwise, because y grows downwards: the tip (0, -34) goes to
    // (34, 0), right, then (0, 34), down, then (-34, 0), left.
    for (int i = 0; i < quarterTurns; ++i) v = {-v.y, v.x};
    return kel::Vector2{64 + v.x, 66 + v.y};
  };
  // The corners are turned first and the finished triangle is then grown by 6, which is what
  // rounds its corners.
  return Offset(Polygon({turn(tip), turn(right), turn(left)}), 6);
}
Shape PauseShape() { return Union(RoundBox(46, 64, 13, 38, 5), RoundBox(82, 64, 13, 38, 5)); }
Shape HomeShape() {
  Shape house = Polygon({{64, 16}, {114, 60}, {100, 60}, {100, 110}, {28, 110}, {28, 60}, {14, 60}});
  // The door reaches y = 92 + 19 = 111, one row past the bottom of the house at 110, so no sliver
  // of wall is left under it.
  return Subtract(house, RoundBox(64, 92, 12, 19, 3));
}
// A ring broken at the top right, its upper end an arrow head turning clockwise.
Shape RetryShape() {
  // The cutting wedge starts at the ring's centre and its other corners lie well outside the
  // ring's outer radius of 43, so it removes the whole thickness. The upper end left over is at
  // (64, 34), the row the arrow head is centred on.
  Shape ring = Subtract(Ring(Circle(64, 68, 34), 9), Polygon({{64, 68}, {64, -10}, {140, -10}, {136, 28}}));
  return Union(ring, Polygon({{56, 12}, {56, 56}, {90, 34}}));
}
Shape LikeShape() {
  Shape palm = RoundBox(76, 80, 30, 28, 9);
  Shape thumb = Union(Segment({56, 58}, {66, 24}, 10), Polygon({{48, 56}, {62, 54}, {76, 60}, {56, 70}}));
  // The cuff ends at x = 40 and the palm starts at 46; the gap of 6 pixels keeps them apart as two
  // parts.
  return Union(Union(palm, thumb), RoundBox(28, 82, 12, 28, 4));
}
Shape VideoShape() { return Union(RoundBox(54, 64, 38, 28, 8), Polygon({{88, 64}, {118, 42}, {118, 86}})); }

std::shared_ptr<kel::Sprite> Coin() {
  return art::PaintedSprite(kIcon, kIcon, "Coin", [](Picture& p) {
    p.Shadow(Circle(64, 68, 52), {0, 0, 0, 0.4f}, 4);
    // The dark disc is the same size as the face but 6 pixels lower, so it shows as the coin's
    // thickness along the bottom.
    p.Fill(Circle(64, 68, 52), kGoldDark);
    p.FillVertical(Circle(64, 62, 52), {1, 0.92f, 0.45f, 1}, {0.95f, 0.62f, 0.08f, 1}, 10, 114);
    p.Fill(Ring(Circle(64, 62, 40), 3), {0.8f, 0.5f, 0.05f, 0.9f});
    const BoldFace face;
    auto map = face.DistanceMap("$", 66, kIcon, kIcon, 6);
    // DistanceMap centres the sign at 64; the shift of -2 brings it to 62, the centre of the
    // coin's face. Without a readable face the coin has no sign.
    p.Fill(MapShape(map, kIcon, kIcon, 0, -2), {0.75f, 0.42f, 0.02f, 1});
  });
}

std::shared_ptr<kel::Sprite> Gift() {
  return art::PaintedSprite(kIcon, kIcon, "Gift", [=](Picture& p) {
    p.Shadow(RoundBox(64, 86, 44, 34, 6), {0, 0, 0, 0.4f}, 4);
    p.FillVertical(RoundBox(64, 84, 42, 34, 6), {0.95f, 0.25f, 0.35f, 1}, {0.7f, 0.1f, 0.2f, 1}, 50, 118);
    p.FillVertical(RoundBox(64, 48, 50, 12, 5), {1, 0.38f, 0.45f, 1}, {0.8f, 0.15f, 0.25f, 1}, 36, 60);
    p.Fill(RoundBox(64, 80, 9, 40, 2), kGold);
    // The bow comes last because its loops reach down to y = 45, over the lid, which starts at 36.
    p.Fill(Union(Ring(Circle(48, 28, 12), 5), Ring(Circle(80, 28, 12), 5)), kGold);
  });
}

std::shared_ptr<kel::Sprite> StarIcon() {
  return art::PaintedSprite(kIcon, kIcon, "Star", [=](Picture& p) {
    Shape star = Offset(Polygon(art::StarPoints(64, 68, 56, 24)), 0);
    p.Shadow(Polygon(art::StarPoints(64, 72, 56, 24)), {0, 0, 0, 0.35f}, 3);
    p.FillVertical(star, {1, 0.95f, 0.5f, 1}, {1, 0.62f, 0.05f, 1}, 12, 120);
  });
}

// ---------------------------------------------------------------------------------------------
// The mode cards: a picture of each mode in a frame (320 × 400)

struct CardLook {
  Color skyTop, skyBottom, ground;
};

constexpr int kCardWidth = 320, kCardHeight = 400;

// The background of a mode card, to be painted first. The ground uses the same frame shape as the
// sky, so their sides and corners agree, and the clip makes it start at the horizon, y = 250.
void CardBase(Picture& p, const CardLook& look) {
  Shape frame = RoundBox(160, 200, 150, 190, 22);
  p.FillVertical(frame, look.skyTop, look.skyBottom, 10, 300);
  p.Clip(0, 250, 320, 400);
  p.FillVertical(frame, look.ground, Scale(look.ground, 0.6f), 250, 390);
  // The clip stays in the picture until it is lifted; left on, it would limit the scene painted
  // next to the rows below the horizon.
  p.NoClip();
}

// Has to be the last step of a card: the mask cuts away whatever the scene painted beyond the
// frame, such as the square corners of the caption's shade or a path that runs to row 400.
void FinishCard(Picture& p) {
  Shape frame = RoundBox(160, 200, 150, 190, 22);
  p.FillVertical(RoundBox(160, 336, 150, 54, 0), {0, 0, 0, 0.f}, {0, 0, 0, 0.55f}, 282, 390);  // the caption's shade
  p.Mask(frame);
  // The rim is drawn after the mask, since half of its width lies outside the frame and would be
  // cut off.
  p.Fill(Ring(frame, 3), {1, 1, 1, 0.9f});
}

// A low car side-on, its wheels at (x, y) and (x + 84, y).
void Car(Picture& p, float x, float y, Color paint, float tilt = 0) {
  // Turns a point about (x, y), under the back wheel. A negative tilt lifts the nose, as y grows
  // downwards: at -0.25 the front wheel, 84 pixels ahead, stands about 21 pixels higher than the
  // back one.
  auto rot = [&](Vector2 v) {
    float c = std::cos(tilt), s = std::sin(tilt);
    float dx = v.x - x, dy = v.y - y;
    return Vector2{x + dx * c - dy * s, y + dx * s + dy * c};
  };
  std::vector<Vector2> body = {{x - 30, y - 6}, {x - 26, y - 26}, {x + 10, y - 30}, {x + 28, y - 50}, {x + 70, y - 50},
                               {x + 92, y - 30}, {x + 118, y - 24}, {x + 118, y - 6}};
  std::vector<Vector2> glass = {{x + 16, y - 31}, {x + 32, y - 45}, {x + 66, y - 45}, {x + 82, y - 31}};
  for (auto& v : body) v = rot(v);
  for (auto& v : glass) v = rot(v);
  p.Fill(Polygon(body), paint);
  p.Fill(Polygon(glass), {0.7f, 0.9f, 1.f, 0.9f});
  for (float wx : {0.f, 84.f}) {
    // Turning the centre is enough for a wheel, as a disc looks the same at any angle.
    Vector2 c = rot({x + wx, y - 4});
    p.Fill(Circle(c.x, c.y, 14), {0.08f, 0.08f, 0.1f, 1});
    p.Fill(Circle(c.x, c.y, 6), {0.75f, 0.75f, 0.8f, 1});
  }
}

std::shared_ptr<kel::Sprite> StuntCard() {
  return art::PaintedSprite(kCardWidth, kCardHeight, "Mode Stunt", [](Picture& p) {
    CardBase(p, {{0.25f, 0.55f, 0.95f, 1}, {0.75f, 0.88f, 1.f, 1}, {0.42f, 0.62f, 0.28f, 1}});
    p.Fill(Circle(250, 70, 26), {1, 0.95f, 0.7f, 1});
    p.Fill(Polygon({{20, 300}, {190, 300}, {190, 210}}), {0.95f, 0.5f, 0.1f, 1});  // the ramp
    p.Fill(Polygon({{190, 300}, {190, 210}, {200, 210}, {200, 300}}), {0.6f, 0.3f, 0.05f, 1});
    for (int i = 0; i < 4; ++i)
      p.Fill(Segment({40.f + i * 40.f, 300 - (i + 1) * 20.f}, {60.f + i * 40.f, 300 - (i + 1) * 24.f}, 2), {1, 1, 1, 0.55f});
    Car(p, 210, 150, {0.9f, 0.12f, 0.12f, 1}, -0.25f);
    for (int i = 0; i < 3; ++i) p.Fill(Segment({150.f, 120.f + i * 16.f}, {190.f, 130.f + i * 16.f}, 2.5f), {1, 1, 1, 0.7f});
    FinishCard(p);
  });
}

std::shared_ptr<kel::Sprite> TaskCard() {
  return art::PaintedSprite(kCardWidth, kCardHeight, "Mode Task", [](Picture& p) {
    CardBase(p, {{0.95f, 0.45f, 0.25f, 1}, {1.f, 0.8f, 0.55f, 1}, {0.3f, 0.3f, 0.34f, 1}});
    // Each tower is its centre x, its top y and its half width. The box is worked out to stand on
    // the horizon: a top of 140 gives a half height of 55 and a centre at 195, so it ends at 250.
    const float towers[][3] = {{40, 140, 30}, {95, 90, 34}, {150, 170, 26}, {200, 110, 36}, {262, 150, 30}};
    for (const auto& t : towers) {
      p.Fill(RoundBox(t[0], 250 - (250 - t[1]) / 2, t[2], (250 - t[1]) / 2, 2), {0.25f, 0.2f, 0.3f, 0.85f});
      // Windows start 14 below the roof and 10 in from the left wall. The first tower gets rows at
      // 154, 176, 198 and 220 and columns at 20, 36 and 52.
      for (float wy = t[1] + 14; wy < 240; wy += 22)
        for (float wx = t[0] - t[2] + 10; wx < t[0] + t[2] - 8; wx += 16) p.Fill(RoundBox(wx, wy, 4, 6, 1), {1, 0.9f, 0.5f, 0.8f});
    }
    p.Fill(RoundBox(160, 262, 150, 6, 0), {0.95f, 0.95f, 0.95f, 0.6f});
    Car(p, 40, 300, {0.15f, 0.35f, 0.9f, 1});
    Car(p, 190, 300, {0.1f, 0.1f, 0.12f, 1});
    // The light spans x = 218 to 254 and y = 240 to 252, so it overlaps the roof of the second
    // car, at y = 250, by two rows.
    p.Fill(RoundBox(236, 246, 18, 6, 3), {0.95f, 0.1f, 0.1f, 1});  // the chaser's light
    p.Shadow(Circle(240, 84, 44), {0, 0, 0, 0.4f}, 6);  // the stopwatch
    p.Fill(Circle(240, 84, 44), kWhite);
    p.Fill(Ring(Circle(240, 84, 44), 5), {0.15f, 0.15f, 0.2f, 1});
    p.Fill(RoundBox(240, 32, 9, 8, 2), {0.15f, 0.15f, 0.2f, 1});
    p.Fill(Segment({240, 84}, {240, 54}, 4), {0.9f, 0.15f, 0.15f, 1});
    p.Fill(Segment({240, 84}, {262, 96}, 4), {0.15f, 0.15f, 0.2f, 1});
    FinishCard(p);
  });
}

std::shared_ptr<kel::Sprite> AvatarCard() {
  return art::PaintedSprite(kCardWidth, kCardHeight, "Mode Avatar", [](Picture& p) {
    CardBase(p, {{0.3f, 0.75f, 0.7f, 1}, {0.8f, 0.95f, 0.85f, 1}, {0.35f, 0.6f, 0.3f, 1}});
    for (int i = 0; i < 3; ++i) {  // trees
      float x = 40.f + i * 110.f;
      p.Fill(RoundBox(x, 230, 6, 26, 2), {0.4f, 0.25f, 0.12f, 1});
      p.Fill(Circle(x, 190, 30), {0.15f, 0.5f, 0.2f, 1});
    }
    // The path runs past the frame's bottom at 390; FinishCard trims it.
    p.Fill(Polygon({{130, 400}, {190, 400}, {172, 250}, {148, 250}}), {0.85f, 0.8f, 0.65f, 1});  // the path
    // A walker: head, body, arms and legs in strokes.
    Color skin{1, 0.85f, 0.7f, 1}, shirt{0.95f, 0.35f, 0.15f, 1}, jeans{0.15f, 0.25f, 0.55f, 1};
    p.Shadow(Circle(160, 300, 30), {0, 0, 0, 0.25f}, 8);
    p.Fill(Segment({150, 210}, {132, 290}, 10), jeans);
    p.Fill(Segment({170, 210}, {186, 288}, 10), jeans);
    p.Fill(Segment({160, 150}, {160, 212}, 20), shirt);
    p.Fill(Segment({146, 156}, {124, 204}, 8), shirt);
    p.Fill(Segment({174, 156}, {198, 198}, 8), shirt);
    p.Fill(Circle(160, 118, 22), skin);
    // A disc slightly larger than the head, cut at y = 108 so that the part above it remains as
    // hair. It is painted after the head to lie over it.
    p.Fill([](float x, float y) { return std::max(art::Length(x - 160, y - 112) - 24, y - 108); }, {0.3f, 0.18f, 0.08f, 1});
    FinishCard(p);
  });
}

// ---------------------------------------------------------------------------------------------
// The logo, the loading mark and the vignette

// The logo is on the way to the first frame, so it is drawn in one pass over a distance map
// made at half size (letters are smooth; the map is sampled with interpolation), a band of
// rows at a time.
std::shared_ptr<kel::Sprite> Logo() {
  constexpr int w = 1024, h = 256;
  kel::Texture::Painter paint = [] {
    constexpr int hw = w / 2, hh = h / 2;
    // The spread of 10 is in half-size pixels, 20 at full size. It must stay above the widest
    // layer below, the outline at 14; at nearly 20 the flat far value would count as covered and
    // fill the picture.
    const auto map = BoldFace().DistanceMap("KELVORA", 85, hw, hh, 10);
    auto distance = [&](float x, float y) {  // full-size pixels, bilinear, scaled back up
      // Map entry i is centred at 2i + 1 in full-size pixels, so x = 21 reads entry 10 exactly.
      float fx = std::clamp(x / 2 - 0.5f, 0.f, static_cast<float>(hw - 1)), fy = std::clamp(y / 2 - 0.5f, 0.f, static_cast<float>(hh - 1));
      int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy), x1 = std::min(x0 + 1, hw - 1), y1 = std::min(y0 + 1, hh - 1);
      float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
      auto at = [&](int xx, int yy) { return map[static_cast<std::size_t>(yy) * hw + xx]; };
      float top = at(x0, y0) * (1 - tx) + at(x1, y0) * tx, bottom = at(x0, y1) * (1 - tx) + at(x1, y1) * tx;
      // The map measures in half-size pixels, so the result is doubled to give distances at full
      // size.
      return 2 * (top * (1 - ty) + bottom * ty);
    };
    // One pixel of smoothing about the edge: a distance of -0.5 is fully covered, 0 is half and
    // 0.5 is not covered.
    auto cover = [](float d) { return std::clamp(0.5f - d, 0.f, 1.f); };
    const Color stroke{0.1f, 0.05f, 0.25f, 1};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    // Must divide `h`, or the last band would run past the picture; here it makes 8 bands. A band
    // holds 1024 × 32 × 4 floats, 512 KB, against 4 MB for the whole picture.
    constexpr int kBand = 32;  // rows painted at a time, into their place in the texture
    for (int row = 0; row < h; row += kBand) {
      Picture p(w, h, row, row + kBand);
      for (int y = row; y < row + kBand; ++y) {
        float fy = static_cast<float>(y) + 0.5f;
        float tBand = std::clamp((fy - 40) / 176, 0.f, 1.f), tGold = std::clamp((fy - 50) / 156, 0.f, 1.f);
        Color band = Color::Lerp({1, 0.55f, 0.1f, 1}, {0.75f, 0.12f, 0.05f, 1}, tBand);
        Color gold = Color::Lerp({1, 0.98f, 0.72f, 1}, {1, 0.72f, 0.1f, 1}, tGold);
        for (int x = 0; x < w; ++x) {
          float fx = static_cast<float>(x) + 0.5f;
          float d = distance(fx, fy);
          // The distance at a point 6 to the left and 12 up, which casts the shadow to the lower
          // right.
          float ds = distance(fx - 6, fy - 12);
          // Leaves untouched pixels transparent and saves their blends. The outline ends at d =
          // 14.5 and the shadow at ds = 10, so a change to either width must be matched here.
          if (d > 15 && ds > 10) continue;
          // Runs from 0 at ten pixels outside to 1 at ten inside, then eased by the smoothstep
          // curve in the next line: ds = 5 gives t = 0.25 and a coverage of 0.16.
          float t = std::clamp((10 - ds) / 20, 0.f, 1.f);
          p.Blend(x, y, {0, 0, 0, 0.55f}, t * t * (3 - 2 * t));  // the drop shadow
          // The widest layer goes first and narrower ones cover its middle. What remains visible
          // is the stroke from 9 to 14 pixels out, the band from 0 to 9, and gold inside the
          // letters.
          p.Blend(x, y, stroke, cover(d - 14));
          p.Blend(x, y, band, cover(d - 9));
          float g = cover(d);
          p.Blend(x, y, gold, g);
          if (fy < 118) p.Blend(x, y, {1, 1, 1, 0.28f}, g);  // the gloss on the upper half
        }
      }
      p.WriteRgba(rgba);
    }
    return rgba;
  };
  return kel::Sprite::FromTexture(std::make_shared<kel::Texture>(w, h, std::move(paint), "Logo"));
}

std::shared_ptr<kel::Sprite> Spinner() {
  return art::PaintedSprite(128, 128, "Spinner", [=](Picture& p) {
    Shape ring = Ring(Circle(64, 64, 44), 9);
    p.FillWith(ring, [](float x, float y) {
      // The angle starts at 0 just above the leftmost point and grows clockwise: 0.25 at the top,
      // 0.5 on the right, 0.75 at the bottom and 1 back on the left. Alpha follows it from 0.1 to
      // 1.
      float a = std::atan2(y - 64, x - 64) / (2 * kPi) + 0.5f;  // 0 … 1 around
      return Color{1, 0.82f, 0.25f, 0.1f + 0.9f * a};
    });
    // Sits at (20, 64), where the gradient jumps from 1 back to 0. Its radius of 9.5 is just over
    // the ring's half width of 9, so it hides the seam.
    p.Fill(Circle(64 - 44, 64, 9.5f), {1, 0.88f, 0.35f, 1});  // the bright head of the tail
  });
}

std::shared_ptr<kel::Sprite> Glow() {
  return art::PaintedSprite(64, 64, "Glow", [=](Picture& p) {
    // A constant negative distance means inside everywhere, so the whole picture is filled and the
    // paint function alone decides the alpha.
    p.FillWith([](float, float) { return -1.f; }, [](float x, float y) {
      float d = art::Length(x - 32, y - 32) / 32;
      float a = std::clamp(1 - d, 0.f, 1.f);
      // Squaring makes the glow fall off faster: halfway out a quarter of the centre's alpha is
      // left, and from 32 pixels on, which includes the corners, there is none.
      return Color{art::kGlowCentre.r, art::kGlowCentre.g, art::kGlowCentre.b, a * a * art::kGlowCentre.a};
    });
  });
}

std::shared_ptr<kel::Sprite> Vignette() {
  return art::PaintedSprite(64, 36, "Vignette", [=](Picture& p) {
    p.FillWith([](float, float) { return -1.f; }, [](float x, float y) {
      // Scaled by the half sizes, so the darkening is an ellipse that fits the picture: d is 1 at
      // the middle of each side and about 1.41 in the corners.
      float dx = (x - 32) / 32, dy = (y - 18) / 18;
      float d = std::sqrt(dx * dx + dy * dy);
      // Clear up to d = 0.55 and full from 1.15. At the middle of a side a = 0.75, which gives an
      // alpha of about 0.56 below.
      float a = std::clamp((d - 0.55f) / 0.6f, 0.f, 1.f);
      // An extra shade along the top edge, 0.35 at the first rows and gone at y = 12, a third of
      // the way down.
      float top = std::clamp(1 - y / 12, 0.f, 1.f) * 0.35f;
      // Takes the stronger of the two shades rather than their sum, so the top corners are not
      // darkened twice.
      return Color{0.02f, 0.03f, 0.08f, std::max(a * 0.75f, top)};
    });
  });
}

}  // namespace

// Builds the shapes and recipes; the painting itself waits until a texture's pixels are needed. A
// picture added here also belongs in Sprites, or it is neither painted ahead nor considered for
// release when a scene unloads.
std::shared_ptr<UiArt> MakeUiArt() {
  auto a = std::make_shared<UiArt>();
  a->logo = Logo();
  a->spinner = Spinner();
  a->glow = Glow();
  a->buttonGreen = Button(360, 120, {0.2f, 0.72f, 0.2f, 1}, "Button Green");
  a->buttonOrange = Button(360, 120, {0.98f, 0.55f, 0.1f, 1}, "Button Orange");
  a->buttonBlue = Button(360, 120, {0.15f, 0.5f, 0.95f, 1}, "Button Blue");
  a->buttonRed = Button(360, 120, {0.9f, 0.2f, 0.2f, 1}, "Button Red");
  a->buttonPurple = Button(360, 120, {0.58f, 0.3f, 0.9f, 1}, "Button Purple");
  a->roundBlue = RoundButton(128, {0.15f, 0.5f, 0.95f, 1}, "Round Blue");
  a->roundOrange = RoundButton(128, {0.98f, 0.55f, 0.1f, 1}, "Round Orange");
  a->roundGreen = RoundButton(128, {0.2f, 0.72f, 0.2f, 1}, "Round Green");
  a->roundRed = RoundButton(128, {0.9f, 0.2f, 0.2f, 1}, "Round Red");
  a->panel = Panel(600, 400, "Panel");
  a->panelWide = Panel(720, 360, "Panel Wide");
  a->ribbon = Ribbon();
  a->focusFrame = FocusFrame();
  a->dayCard = DayCard(false);
  a->dayCardToday = DayCard(true);
  a->modeStunt = StuntCard();
  a->modeTask = TaskCard();
  a->modeAvatar = AvatarCard();
  a->cashBox = CashBox();
  a->vignette = Vignette();
  a->iconGear = IconFrom(GearShape(), "Icon Gear");
  a->iconSoundOn = IconFrom(SoundOnShape(), "Icon Sound On");
  a->iconSoundOff = IconFrom(SoundOffShape(), "Icon Sound Off");
  a->iconHelp = GlyphIcon("?", "Icon Help");
  a->iconPlay = IconFrom(PlayShape(), "Icon Play");
  a->iconGlobe = IconFrom(GlobeShape(), "Icon Globe");
  a->iconTrophy = IconFrom(TrophyShape(), "Icon Trophy");
  a->iconStar = StarIcon();
  a->iconShare = IconFrom(ShareShape(), "Icon Share");
  a->iconGames = IconFrom(GamesShape(), "Icon Games");
  a->iconPerson = IconFrom(PersonShape(), "Icon Person");
  a->iconCoin = Coin();
  a->iconGift = Gift();
  a->iconBack = IconFrom(BackShape(), "Icon Back");
  a->iconClose = IconFrom(CloseShape(), "Icon Close");
  a->iconCheck = IconFrom(CheckShape(), "Icon Check");
  a->iconPause = IconFrom(PauseShape(), "Icon Pause");
  a->iconHome = IconFrom(HomeShape(), "Icon Home");
  a->iconRetry = IconFrom(RetryShape(), "Icon Retry");
  a->iconLike = IconFrom(LikeShape(), "Icon Like");
  a->iconVideo = IconFrom(VideoShape(), "Icon Video");
  a->touchPad = TouchPad();
  a->touchPedal = TouchPedal();
  // The argument counts quarter turns clockwise from up.
  a->iconArrowUp = IconFrom(ArrowShape(0), "Icon Arrow Up");
  a->iconArrowRight = IconFrom(ArrowShape(1), "Icon Arrow Right");
  a->iconArrowDown = IconFrom(ArrowShape(2), "Icon Arrow Down");
  a->iconArrowLeft = IconFrom(ArrowShape(3), "Icon Arrow Left");
  return a;
}

// The order has to be the same from call to call: the unload handler in ArtLibrary keeps its flags
// by position in this list.
std::vector<UiArt::SpritePtr> Sprites(const UiArt& a) {
  return {a.buttonGreen, a.buttonOrange, a.buttonBlue, a.buttonRed, a.buttonPurple, a.roundBlue, a.roundOrange,
          a.roundGreen, a.roundRed, a.panel, a.panelWide, a.ribbon, a.focusFrame, a.dayCard, a.dayCardToday,
          a.modeStunt, a.modeTask, a.modeAvatar, a.cashBox, a.iconGear, a.iconSoundOn, a.iconSoundOff, a.iconHelp,
          a.iconPlay, a.iconGlobe, a.iconTrophy, a.iconStar, a.iconShare, a.iconGames, a.iconPerson, a.iconCoin,
          a.iconGift, a.iconBack, a.iconClose, a.iconCheck, a.iconPause, a.iconHome, a.iconRetry, a.iconLike,
          a.iconVideo, a.touchPad, a.touchPedal, a.iconArrowUp, a.iconArrowDown, a.iconArrowLeft, a.iconArrowRight,
          a.logo, a.spinner, a.glow, a.vignette};
}

void PaintAhead(const UiArt& art) {
  // Three threads, each painting every third picture; the splash's own are left to the main
  // thread, which is showing them.
  std::vector<kel::Texture*> textures;
  // The raw pointers stay valid because the sprites in `art` own the textures, so `art` must
  // outlive this call.
  for (const UiArt::SpritePtr& s : Sprites(art))
    if (s && s != art.logo && s != art.spinner && s != art.glow) textures.push_back(s->GetTexture().get());
  auto paint = [&textures](std::size_t first) {
    // Stepping by three from different starts gives each texture to exactly one thread: 0, 3, 6 …
    // here, 1, 4, 7 … and 2, 5, 8 … on the others. The vector is only read by then, so it needs no
    // lock.
    for (std::size_t i = first; i < textures.size(); i += 3) textures[i]->Draw();
  };
  auto second = std::async(std::launch::async, paint, 1);
  auto third = std::async(std::launch::async, paint, 2);
  paint(0);
  // Waits for both helpers, which use the local `textures` by reference, and passes on an
  // exception from either.
  second.get();
  third.get();
}

ArtLibrary& ArtLibrary::Library() {
  // Creates the library on first use and returns the same one while Instance still gives it.
  // Instance is set last, after `art_` is filled and the unload handler added.
  if (ArtLibrary* lib = Instance.Get()) return *lib;
  kel::GameObject* go = kel::GameObject::Create("UI Art");
  kel::DontDestroyOnLoad(go);
  ArtLibrary* lib = go->AddComponent<ArtLibrary>();
  lib->art_ = MakeUiArt();
  // Pixels painted (ahead, or for a reader) and still not shown over a whole scene are let go
  // when it unloads: a later scene paints what it shows. Those painted ahead during the splash
  // wait for the menu. Nothing is let go while the worker may still be painting.
  kel::SceneManager::SceneUnloaded().Add(
      [self = kel::Ref<ArtLibrary>(lib)](const kel::Scene&) {
        // The handler holds a Ref, not a bare pointer, and checks it before touching the library.
        ArtLibrary* l = self.Get();
        if (!l || !l->complete_) return;
        const std::vector<UiArt::SpritePtr> sprites = Sprites(*l->art_);
        // New entries start as false, so the first unload that gets this far releases nothing and
        // just marks what holds pixels.
        l->heldAtUnload_.resize(sprites.size(), false);
        for (std::size_t i = 0; i < sprites.size(); ++i) {
          kel::Texture& t = *sprites[i]->GetTexture();
          // Release takes two unloads in a row. A picture holding pixels at the first is marked;
          // if it still holds them at the next, they go. The line below then works out the mark
          // afresh, so a released picture starts over.
          if (l->heldAtUnload_[i] && t.HasPixels()) t.ReleasePixels();
          l->heldAtUnload_[i] = t.IsPainted() && t.HasPixels();
        }
      },
      lib->Id());
  Instance = lib;
  return *lib;
}

void ArtLibrary::Start() { StartCoroutine(AfterFirstFrame()); }

kel::Routine ArtLibrary::AfterFirstFrame() {
  // Lets the first frame finish before the painting threads compete with it for the processor.
  co_await kel::EndOfFrame{};
  BeginPaintingAhead();
}

void ArtLibrary::BeginPaintingAhead() {
  // Only for a run that shows them: headless, a picture is painted when something reads it.
  const bool drawn = kel::Engine::HasCurrent() && kel::Engine::Current().GetSystem<kel::RenderSystem>() != nullptr;
  // Starts at most once. The `complete_` test also matters: after Complete nobody would wait for a
  // new worker, and the unload handler could release pixels while it paints.
  if (ahead_.valid() || complete_ || !drawn) return;
  // std::async copies its arguments, so the reference wrapper is what makes the worker use the
  // library's own UiArt. `art_` must therefore stay in place until the future is done.
  ahead_ = std::async(std::launch::async, PaintAhead, std::cref(*art_));
}

// Blocks until the worker has finished, and passes on an exception from it. If none was started
// this just sets the flag, and pictures are painted on demand. From here on the unload handler may
// release pixels.
void ArtLibrary::Complete() {
  if (complete_) return;
  if (ahead_.valid()) ahead_.get();
  complete_ = true;
}

// Does not wait for the worker, so it suits the logo, spinner and glow, which PaintAhead leaves
// out. Use Get for other pictures.
const UiArt& ArtLibrary::Splash() { return *Library().art_; }

// The first call may block while the remaining pictures are painted; later calls return at once.
const UiArt& ArtLibrary::Get() {
  ArtLibrary& lib = Library();
  lib.Complete();
  return *lib.art_;
}

}  // namespace kelvora
