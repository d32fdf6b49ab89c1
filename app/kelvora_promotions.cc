// kelvora-promotions: draws the demo promotions kelvora-server serves — the publisher's menu
// picture in both orientations, a short promotion video, and a picture pair and an icon for
// each of three promoted games — all in code, into a folder (assets/promotions by default).
//
//   kelvora-promotions [--out DIR] [--preview DIR] [--seconds S] [--width W --height H --fps N]
#include <CLI/CLI.hpp>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/bitmap.h"
#include "engine/video/video.h"

namespace {

namespace fs = std::filesystem;
using kel::Color;

// A picture being drawn: rows from the top, colours blended by alpha.
class Canvas {
 public:
  // The canvas starts opaque black, and Blend always writes alpha 1, so no picture drawn here ever
  // has a transparent pixel.
  Canvas(int w, int h) : bitmap_(w, h, Color::Black()) {}
  int W() const { return bitmap_.Width(); }
  int H() const { return bitmap_.Height(); }
  kel::Bitmap& Bitmap() { return bitmap_; }

  // Moves the stored pixel towards c by c.a times coverage: alpha 0.9 at half coverage goes 45 %
  // of the way. Points off the canvas are dropped, which lets DrawRun place glyph pixels without
  // clipping them itself.
  void Blend(int x, int y, Color c, float coverage = 1) {
    if (x < 0 || y < 0 || x >= W() || y >= H()) return;
    float a = std::clamp(c.a * coverage, 0.f, 1.f);
    Color d = bitmap_.GetPixel(x, y);
    bitmap_.SetPixel(x, y, {d.r + (c.r - d.r) * a, d.g + (c.g - d.g) * a, d.b + (c.b - d.b) * a, 1});
  }
  // A vertical gradient from `top` to `bottom` over rows y0 … y1.
  void Gradient(float y0, float y1, Color top, Color bottom) {
    for (int y = std::max(0, int(y0)); y < std::min(H(), int(y1)); ++y) {
      // The divisor is held to at least 1, so a band of no height cannot divide by zero.
      float t = (y - y0) / std::max(1.f, y1 - y0);
      Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t, 1};
      for (int x = 0; x < W(); ++x) Blend(x, y, c);
    }
  }
  void Rect(float x, float y, float w, float h, Color c) { RoundRect(x, y, w, h, 0, c); }
  // A rectangle with rounded corners of radius r, edges smoothed.
  void RoundRect(float x, float y, float w, float h, float r, Color c) {
    // The box is a pixel larger on each side, because a fractional edge also partly covers its
    // neighbour, and it is cut to the canvas, so shapes may hang over the border.
    for (int py = std::max(0, int(y) - 1); py < std::min(H(), int(y + h) + 1); ++py)
      for (int px = std::max(0, int(x) - 1); px < std::min(W(), int(x + w) + 1); ++px) {
        // (cx, cy) is the point nearest the pixel's centre in the rectangle shrunk by r on all
        // sides; the distance to it, less r, is negative inside the outline. The radius must not
        // exceed half the shorter side, or the clamp's bounds cross.
        float cx = std::clamp(px + 0.5f, x + r, x + w - r), cy = std::clamp(py + 0.5f, y + r, y + h - r);
        float d = std::hypot(px + 0.5f - cx, py + 0.5f - cy) - r;
        float inX = std::min(px + 0.5f - x, x + w - px - 0.5f), inY = std::min(py + 0.5f - y, y + h - py - 0.5f);
        // Square corners need their own measure: with r at 0, d is 0 for every inside pixel and
        // the whole rectangle would come out half covered. The distance to the nearest side is
        // used instead.
        float edge = r > 0 ? -d : std::min(inX, inY);
        // Coverage is one half where the outline passes through a pixel's centre and fades over
        // one pixel. A left side at x = 10.25 gives pixel 10 an edge of 0.25, so a coverage of
        // 0.75.
        Blend(px, py, c, std::clamp(edge + 0.5f, 0.f, 1.f));
      }
  }
  void Circle(float cx, float cy, float r, Color c) { RoundRect(cx - r, cy - r, 2 * r, 2 * r, r, c); }
  // A filled triangle (ramps, mountains), edges smoothed by 4× supersampling.
  void Triangle(kel::Vector2 a, kel::Vector2 b, kel::Vector2 p, Color c) {
    // The sign of this cross product tells on which side of the line from u to v the point lies.
    auto side = [](kel::Vector2 u, kel::Vector2 v, float x, float y) { return (v.x - u.x) * (y - u.y) - (v.y - u.y) * (x - u.x); };
    int x0 = int(std::min({a.x, b.x, p.x})), x1 = int(std::max({a.x, b.x, p.x})) + 1;
    int y0 = int(std::min({a.y, b.y, p.y})), y1 = int(std::max({a.y, b.y, p.y})) + 1;
    for (int y = std::max(0, y0); y < std::min(H(), y1); ++y)
      for (int x = std::max(0, x0); x < std::min(W(), x1); ++x) {
        int in = 0;
        // The four samples sit at 0.25 and 0.75 of the pixel in each direction.
        for (int s = 0; s < 4; ++s) {
          float sx = x + 0.25f + 0.5f * (s % 2), sy = y + 0.25f + 0.5f * (s / 2);
          // A sample counts when all three signs agree, whichever they are, so the corners may be
          // given in either turning order.
          float e0 = side(a, b, sx, sy), e1 = side(b, p, sx, sy), e2 = side(p, a, sx, sy);
          in += (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
        }
        Blend(x, y, c, in / 4.f);
      }
  }
  // Text centred on (cx, baseline y) at `size` pixels (smaller when it would not fit in 92 %
  // of the width), with a drop shadow.
  void Text(const std::string& text, float cx, float y, float size, Color c, bool shadow = true) {
    // Without a font the text is silently left out, so UseFont has to come before any drawing.
    if (!font_) return;
    float scale = stbtt_ScaleForPixelHeight(font_, size), width = 0;
    // The width is the plain sum of the advances, without kerning. DrawRun steps in the same way,
    // and the two must stay alike or the text is no longer centred.
    for (char ch : text) {
      int advance = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(font_, ch, &advance, &lsb);
      width += advance * scale;
    }
    // On a 600 pixel canvas the limit is 552, so a run of 690 is scaled by 0.8. The size shrinks
    // too because the shadow's offset comes from it, and width is set last because both factors
    // divide by the old value.
    if (width > W() * 0.92f) {
      scale *= W() * 0.92f / width;
      size *= W() * 0.92f / width;
      width = W() * 0.92f;
    }
    if (shadow) DrawRun(text, cx - width / 2 + size * 0.05f, y + size * 0.06f, scale, {0, 0, 0, 0.55f});
    DrawRun(text, cx - width / 2, y, scale, c);
  }
  // Only the pointer is kept, shared by all canvases: the font info and the file bytes it refers
  // to must outlive every Text call.
  static void UseFont(const stbtt_fontinfo* font) { font_ = font; }

 private:
  void DrawRun(const std::string& text, float x, float y, float scale, Color c) {
    for (char ch : text) {
      int w = 0, h = 0, ox = 0, oy = 0;
      // The fraction of x goes into the rasteriser, so letters keep their exact spacing although
      // pixels are whole. ox and oy lead from the pen on the baseline to the bitmap's top left
      // corner. A space gives an empty bitmap and the loops below do nothing.
      unsigned char* glyph = stbtt_GetCodepointBitmapSubpixel(font_, scale, scale, x - std::floor(x), 0, ch, &w, &h, &ox, &oy);
      for (int gy = 0; gy < h; ++gy)
        for (int gx = 0; gx < w; ++gx)
          Blend(int(std::floor(x)) + ox + gx, int(y) + oy + gy, c, glyph[gy * w + gx] / 255.f);
      stbtt_FreeBitmap(glyph, nullptr);
      int advance = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(font_, ch, &advance, &lsb);
      x += advance * scale;
    }
  }
  kel::Bitmap bitmap_;
  static inline const stbtt_fontinfo* font_ = nullptr;
};

// What sets one promoted game's pictures apart. The last part of the package names its files, and
// the scene picks the scenery that DrawScenery paints in these colours.
struct Game {
  std::string package, title, tagline;
  Color skyTop, skyBottom, ground, body, accent, badge;
  enum class Scene { Ramp, City, Hills } scene;
};

// The order matters: main takes entry 0 for the video and entry 1 for the menu pictures.
const std::vector<Game>& Games() {
  static const std::vector<Game> games = {
      {"com.vantrel.megarampstunts", "MEGA RAMP STUNTS", "Fly over the biggest ramps", {0.33f, 0.16f, 0.55f, 1},
       {0.98f, 0.55f, 0.25f, 1}, {0.22f, 0.2f, 0.25f, 1}, {0.9f, 0.15f, 0.2f, 1}, {1, 0.85f, 0.2f, 1},
       {1, 0.85f, 0.2f, 1}, Game::Scene::Ramp},
      {"com.vantrel.citycabdriver", "CITY CAB DRIVER", "Every fare counts", {0.1f, 0.2f, 0.42f, 1},
       {0.45f, 0.65f, 0.9f, 1}, {0.25f, 0.26f, 0.3f, 1}, {0.98f, 0.8f, 0.1f, 1}, {0.1f, 0.1f, 0.12f, 1},
       {0.98f, 0.8f, 0.1f, 1}, Game::Scene::City},
      {"com.vantrel.offroadjeeprally", "OFFROAD JEEP RALLY", "Mud, hills and glory", {0.35f, 0.6f, 0.85f, 1},
       {0.8f, 0.9f, 0.95f, 1}, {0.45f, 0.3f, 0.15f, 1}, {0.2f, 0.45f, 0.2f, 1}, {0.95f, 0.5f, 0.1f, 1},
       {0.95f, 0.5f, 0.1f, 1}, Game::Scene::Hills},
  };
  return games;
}

// A side view of a car: body, cabin, windows and wheels; `s` is its length in pixels.
void DrawCar(Canvas& c, float x, float groundY, float s, Color body, Color accent, float tilt = 0) {
  // Despite its name, tilt is a height in pixels: it raises every part of the car equally and
  // turns nothing.
  float h = s * 0.22f, lift = tilt;
  c.RoundRect(x, groundY - h - s * 0.1f - lift, s, h, h * 0.35f, body);
  c.RoundRect(x + s * 0.22f, groundY - h - s * 0.3f - lift, s * 0.5f, s * 0.24f, s * 0.08f, body);
  c.RoundRect(x + s * 0.27f, groundY - h - s * 0.26f - lift, s * 0.19f, s * 0.14f, s * 0.03f, {0.75f, 0.9f, 1, 0.95f});
  c.RoundRect(x + s * 0.49f, groundY - h - s * 0.26f - lift, s * 0.19f, s * 0.14f, s * 0.03f, {0.75f, 0.9f, 1, 0.95f});
  c.Rect(x + s * 0.05f, groundY - h * 0.75f - s * 0.1f - lift, s * 0.9f, h * 0.16f, accent);
  // The wheel centres are 0.1 of the length above the ground and the tyres have a radius of 0.11,
  // so a car 100 pixels long sinks its tyres one pixel into the ground line.
  for (float wx : {x + s * 0.2f, x + s * 0.8f}) {
    c.Circle(wx, groundY - s * 0.1f - lift, s * 0.11f, {0.08f, 0.08f, 0.08f, 1});
    c.Circle(wx, groundY - s * 0.1f - lift, s * 0.05f, {0.7f, 0.7f, 0.72f, 1});
  }
}

// The game's world behind its title; `scroll` moves the scenery for the video.
void DrawScenery(Canvas& c, const Game& g, float scroll = 0) {
  float groundY = c.H() * 0.78f;
  c.Gradient(0, groundY, g.skyTop, g.skyBottom);
  c.Rect(0, groundY, c.W(), c.H() - groundY, g.ground);
  float u = c.W() / 12.f;
  switch (g.scene) {
    case Game::Scene::Ramp:
      c.Circle(c.W() * 0.8f, c.H() * 0.25f, u * 1.2f, {1, 0.9f, 0.6f, 0.9f});
      for (int i = -1; i < 3; ++i) {
        // fmod keeps the sign of its first argument, so a ramp that has gone too far left comes
        // out negative and is moved one period right. At width 480 and scroll 300, ramp 0 is at
        // -300, below -264, and goes to 492. Ramps are a third of the width long, so the jump
        // happens out of sight.
        float rx = std::fmod(i * c.W() * 0.55f - scroll, c.W() * 1.65f);
        if (rx < -c.W() * 0.55f) rx += c.W() * 1.65f;
        c.Triangle({rx, groundY}, {rx + u * 4, groundY}, {rx + u * 4, groundY - u * 1.8f}, {0.85f, 0.85f, 0.9f, 1});
        c.Rect(rx + u * 4 - u * 0.15f, groundY - u * 1.8f, u * 0.15f, u * 1.8f, {0.6f, 0.6f, 0.65f, 1});
      }
      break;
    case Game::Scene::City:
      for (int i = 0; i < 16; ++i) {
        // Buildings move at half the scroll, which makes them look further away. The two added
        // widths keep the argument from going negative up to a scroll of four widths, and the
        // final shift by u lets a building wrap while it is hidden.
        float bx = std::fmod(i * u * 1.1f - scroll * 0.5f + c.W() * 2, c.W() + u * 2) - u;
        // Heights come from the index alone, so a building keeps its own in every frame: number 1
        // is 3.9 u high, number 2 is 2.6 u.
        float bh = u * (2.2f + std::fmod(i * 1.7f, 3.f));
        c.Rect(bx, groundY - bh, u, bh, {0.12f + 0.02f * (i % 3), 0.15f, 0.25f, 1});
        for (float wy = groundY - bh + u * 0.3f; wy < groundY - u * 0.3f; wy += u * 0.45f)
          c.Rect(bx + u * 0.2f, wy, u * 0.22f, u * 0.18f, {1, 0.9f, 0.5f, 0.8f});
      }
      // Starting at or left of the edge, by the scroll's remainder over one dash and one gap,
      // makes the road marks slide without a break.
      for (float lx = -std::fmod(scroll, u * 2); lx < c.W(); lx += u * 2)
        c.Rect(lx, groundY + (c.H() - groundY) * 0.45f, u, u * 0.12f, {0.95f, 0.95f, 0.9f, 1});
      break;
    case Game::Scene::Hills:
      for (int i = 0; i < 5; ++i) {
        // The same wrap as for the buildings, with a shift of 3 u because a hill reaches that far
        // to each side of its peak.
        float hx = std::fmod(i * u * 3.2f - scroll * 0.4f + c.W() * 2, c.W() + u * 6) - u * 3;
        c.Triangle({hx - u * 3, groundY}, {hx + u * 3, groundY}, {hx, groundY - u * (2.5f + i % 2)}, {0.3f, 0.5f, 0.3f, 1});
      }
      c.Circle(c.W() * 0.15f, c.H() * 0.2f, u * 0.9f, {1, 1, 0.85f, 0.95f});
      break;
  }
}

// A promotion picture: scenery, the car, the title and a "PLAY NOW" badge.
Canvas DrawPoster(const Game& g, int w, int h) {
  Canvas c(w, h);
  DrawScenery(c, g);
  // The shorter side sets the lettering, so both orientations get a similar size: about 41 pixels
  // for 600 by 372 and 38 for 338 by 600.
  float groundY = h * 0.78f, size = std::min(w, h) / 9.f;
  DrawCar(c, w * 0.5f - w * 0.17f, groundY, w * 0.34f, g.body, g.accent);
  c.Text(g.title, w * 0.5f, h * 0.2f, size, {1, 1, 1, 1});
  c.Text(g.tagline, w * 0.5f, h * 0.2f + size * 0.9f, size * 0.45f, {1, 1, 1, 0.95f});
  float bw = size * 4.2f, bh = size * 1.1f;
  c.RoundRect(w * 0.5f - bw / 2, h * 0.86f, bw, bh, bh / 2, g.badge);
  c.Text("PLAY NOW", w * 0.5f, h * 0.86f + bh * 0.73f, size * 0.62f, {0.05f, 0.05f, 0.05f, 1}, false);
  return c;
}

// A square icon: the car on its colour, rounded corners.
Canvas DrawIcon(const Game& g, int s) {
  Canvas c(s, s);
  // The corners outside the rounded tile stay black, as a canvas cannot hold transparency.
  c.Rect(0, 0, s, s, {0, 0, 0, 1});
  c.RoundRect(0, 0, s, s, s * 0.2f, g.skyTop);
  c.RoundRect(s * 0.06f, s * 0.06f, s * 0.88f, s * 0.88f, s * 0.16f, g.skyBottom);
  DrawCar(c, s * 0.12f, s * 0.78f, s * 0.76f, g.body, g.accent);
  return c;
}

// The promotion clip: the ramps come by and the car jumps under the title and badge.
// `preview`, when set, gets a PNG of every second of the clip, to look at.
bool WriteVideo(const fs::path& path, const Game& g, int w, int h, int fps, double seconds, const fs::path& preview) {
  std::string error;
  auto writer = kel::VideoWriter::Create(path, w, h, fps, &error);
  if (!writer) return std::cerr << "kelvora-promotions: " << error << "\n", false;
  int frames = static_cast<int>(seconds * fps);
  for (int f = 0; f < frames; ++f) {
    // t is in seconds and drives the scrolling at 0.35 widths a second, whatever the frame rate;
    // phase runs from 0 towards 1 over the clip and times the jumps.
    float t = static_cast<float>(f) / fps, phase = static_cast<float>(f) / frames;
    Canvas c(w, h);
    DrawScenery(c, g, t * w * 0.35f);
    // The sine makes two turns over the clip and its negative halves are cut to 0, so the car
    // jumps in the first and third quarters and drives in between. At height 270 the peak is 48.6
    // pixels.
    float groundY = h * 0.78f, jump = std::max(0.f, std::sin(phase * 6.2832f * 2)) * h * 0.18f;
    DrawCar(c, w * 0.32f, groundY, w * 0.3f, g.body, g.accent, jump);
    float size = h / 8.f;
    c.Text(g.title, w * 0.5f, h * 0.2f, size, {1, 1, 1, 1});
    float bw = h * 0.55f, bh = h * 0.13f;
    c.RoundRect(w * 0.5f - bw / 2, h * 0.84f, bw, bh, bh / 2, g.badge);
    c.Text("PLAY NOW", w * 0.5f, h * 0.84f + bh * 0.72f, bh * 0.55f, {0.05f, 0.05f, 0.05f, 1}, false);
    if (!preview.empty() && f % fps == 0) c.Bitmap().Save(preview / ("video_" + std::to_string(f / fps) + ".png"));
    if (!writer->Write(c.Bitmap().Pixels())) return std::cerr << "kelvora-promotions: a frame cannot be written\n", false;
  }
  // The clip counts as written only if closing it succeeds as well.
  return writer->Finish();
}

// Gives "citycabdriver" for "com.vantrel.citycabdriver". With no dot, rfind returns npos, adding 1
// wraps to 0 and the whole name is kept.
std::string ShortName(const std::string& package) { return package.substr(package.rfind('.') + 1); }

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"kelvora-promotions - draws the demo promotions kelvora-server serves", "kelvora-promotions"};
  std::string out = std::string(KELVORA_ASSETS_DIR) + "/promotions";
  std::string preview;
  std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  double seconds = 3;
  int width = 480, height = 270, fps = 24;
  cli.add_option("--out", out, "Folder to write into")->capture_default_str();
  cli.add_option("--preview", preview, "Also write PNG copies of the pictures and video stills here");
  cli.add_option("--font", font, "Bold TrueType font for the titles")->capture_default_str();
  cli.add_option("--seconds", seconds, "Length of the video")->capture_default_str();
  cli.add_option("--width", width, "Video width (even)")->capture_default_str();
  cli.add_option("--height", height, "Video height (even)")->capture_default_str();
  cli.add_option("--fps", fps, "Video frames per second")->capture_default_str();
  CLI11_PARSE(cli, argc, argv);

  std::ifstream in(font, std::ios::binary);
  // A file that cannot be opened leaves this empty, which the next check catches before the font
  // parser sees it. The bytes must stay in place until main ends, since the font info points into
  // them.
  std::vector<unsigned char> fontFile((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info{};
  if (fontFile.empty() || !stbtt_InitFont(&info, fontFile.data(), 0)) {
    std::cerr << "kelvora-promotions: cannot read the font " << font << "\n";
    return 1;
  }
  Canvas::UseFont(&info);
  fs::create_directories(fs::path(out) / "icons");

  if (!preview.empty()) fs::create_directories(preview);
  bool ok = true;
  // A failed picture clears ok but the rest are still drawn, so one run writes all it can. Preview
  // copies do not affect the result; they are named by the stem alone, so stems must differ
  // between folders.
  auto save = [&](Canvas picture, const fs::path& path) {
    ok &= picture.Bitmap().Save(path, 86);
    if (!preview.empty()) picture.Bitmap().Save(fs::path(preview) / (path.stem().string() + ".png"));
  };
  const Game& menuGame = Games()[1];  // the menu picture promotes the city cab game
  save(DrawPoster(menuGame, 600, 372), fs::path(out) / "menu_ad_landscape.jpg");
  save(DrawPoster(menuGame, 338, 600), fs::path(out) / "menu_ad_portrait.jpg");
  for (const Game& g : Games()) {
    fs::path base = fs::path(out) / "icons" / ShortName(g.package);
    save(DrawPoster(g, 338, 600), base.string() + ".jpg");
    save(DrawPoster(g, 600, 372), base.string() + "_L.jpg");
    save(DrawIcon(g, 128), base.string() + "_I.png");
  }
  // WriteVideo stands on the right of the &=, so it runs even when a picture has failed before it.
  ok &= WriteVideo(fs::path(out) / "promo_video.mp4", Games()[0], width, height, fps, seconds, preview);
  std::cout << (ok ? "kelvora-promotions: written to " : "kelvora-promotions: some files failed in ") << out << "\n";
  return ok ? 0 : 1;
}
