// Pictures of the game's pages, drawn in code: cards, ribbons, buttons, stars, badges and the
// exit page's poster. Each is drawn once at the size it is shown (one canvas unit a pixel at
// the 1280 × 720 reference) and shared as a sprite.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/resources.h"

namespace kelvora::art {

/// A picture being drawn: RGBA pixels, (0, 0) at the lower-left corner. Shapes are blended
/// over what is there, with smooth edges.
class Picture {
 public:
  Picture(int width, int height);

  /// A rounded rectangle filled with a vertical gradient from `top` to `bottom`, with an
  /// outline of `border` pixels inside its edge.
  void RoundedRect(kel::Rect rect, float radius, kel::Color top, kel::Color bottom, float border = 0,
                   kel::Color borderColor = {});
  /// A polygon (its corners in order, any shape), filled with `color`.
  void Polygon(const std::vector<kel::Vector2>& corners, kel::Color color);
  /// A polygon filled with a vertical gradient between its lowest and highest corners.
  void Polygon(const std::vector<kel::Vector2>& corners, kel::Color top, kel::Color bottom);
  void Circle(kel::Vector2 centre, float radius, kel::Color color);
  /// A straight stroke of `width` pixels with round ends.
  void Line(kel::Vector2 from, kel::Vector2 to, float width, kel::Color color);

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::shared_ptr<kel::Sprite> ToSprite(std::string name) const;

 private:
  void Blend(int x, int y, kel::Color color, float coverage);
  int width_, height_;
  std::vector<float> pixels_;
};

/// The five corners and five inner corners of a star around `centre`.
std::vector<kel::Vector2> StarCorners(kel::Vector2 centre, float outer, float inner);

/// A page's card: deep blue, lighter at the top, with a golden rim.
std::shared_ptr<kel::Sprite> Card(int width, int height);
/// The title ribbon across a card's top edge.
std::shared_ptr<kel::Sprite> Ribbon(int width, int height);
/// A glossy button in `color`.
std::shared_ptr<kel::Sprite> ButtonFace(int width, int height, kel::Color color);
/// A star: dark and hollow-looking, or lit gold.
std::shared_ptr<kel::Sprite> Star(int size, bool lit);
/// The close cross in a round red button.
std::shared_ptr<kel::Sprite> CloseButton(int size);
/// A round badge for a language's code.
std::shared_ptr<kel::Sprite> Badge(int size, kel::Color color);
/// The exit page's poster when no promotion picture came: a car on an evening road.
std::shared_ptr<kel::Sprite> Poster(int width, int height);

/// Button colours.
inline constexpr kel::Color kGreen{0.18f, 0.72f, 0.30f, 1};
inline constexpr kel::Color kBlue{0.16f, 0.50f, 0.92f, 1};
inline constexpr kel::Color kRed{0.86f, 0.24f, 0.22f, 1};
inline constexpr kel::Color kGrey{0.42f, 0.46f, 0.56f, 1};
inline constexpr kel::Color kGold{1.00f, 0.78f, 0.22f, 1};
inline constexpr kel::Color kOrange{0.98f, 0.52f, 0.10f, 1};
/// Text colours on a card.
inline constexpr kel::Color kInk{1, 1, 1, 1};
inline constexpr kel::Color kSoftInk{0.80f, 0.87f, 1.00f, 1};

}  // namespace kelvora::art
