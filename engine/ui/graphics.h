// What the UI draws: images, raw textures and texts on canvases, and the world-space text
// meshes and sprite renderers. Pure data for the renderer; nothing here draws.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/resources.h"

namespace kel {

/// A drawable UI element. The renderer draws it in its RectTransform's screen corners with
/// `color` multiplied by `tint` (the tint is set by the buttons' transitions).
class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  /// Whether pointer events can hit it (and so block what lies below).
  bool raycastTarget = true;

  /// The colour a selectable's transition applies on top of `color`; white when none.
  Color Tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }
  /// `color` × tint, what the renderer draws.
  Color FinalColor() const;
  /// The element's RectTransform, or null when the object has none.
  RectTransform* GetRectTransform() const { return GetComponent<RectTransform>(); }
  /// Keeps the RGB of `color`, sets its alpha.
  void SetAlpha(float alpha) { color.a = alpha; }

 private:
  Color tint_ = Color::White();
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  /// For Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right,
  /// 2 top, 3 left (Radial90: the corner bottom-left, top-left, top-right, bottom-right).
  enum FillOrigin { kOriginBottomOrLeft = 0, kOriginRightOrTop = 1, kOriginTop = 2, kOriginLeft = 3 };

  /// Null draws a plain rectangle of the colour.
  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  /// How much of a Filled image shows, 0 … 1.
  float FillAmount() const { return fillAmount_; }
  /// Clamped to 0 … 1 (a progress above 1 shows full).
  void SetFillAmount(float amount);
  /// For Simple images, and Filled ones with Horizontal or Vertical fill: the part of the
  /// local rect that shows (the whole rect for other kinds). Radial fills: the renderer cuts
  /// a sector of FillAmount() × the method's angle from the origin.
  Rect VisibleLocalRect() const;

 private:
  float fillAmount_ = 1;
};

/// A soft round light: `color` at the centre of the ellipse inscribed in the rect, its alpha
/// falling with the square of the distance from the centre to nothing at the ellipse. Drawn as
/// plain-colour triangles blended between their corners: no texture to look up, nothing beyond
/// the ellipse. With a `backdrop`, the parent's rect is covered in that colour under the glow by
/// the same triangles (the glow then shows only within the parent's rect): one blended layer
/// where a dimming cover and a glow over it would be two.
class RadialGlow : public Graphic {
 public:
  Color backdrop{0, 0, 0, 0};
};

/// A texture drawn as it is, for downloaded pictures.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  /// The part of the texture shown, normalised.
  Rect uvRect{0, 0, 1, 1};
};

/// Where a text sits in its rect.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
 public:
  Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }
  std::string text;
  /// Font size in canvas units.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// The font's name; empty is the engine's default font.
  std::string font;
  /// With bestFit the text is drawn at the largest size from fontSize down to bestFitMinSize
  /// at which it fits its rect, wrapped between words (at bestFitMinSize when none does).
  bool bestFit = false;
  int bestFitMinSize = 10;
  int lineSpacing = 1;
};

/// A text in the 3D world (labels over the scenery), drawn facing its transform's forward.
class TextMesh : public Behaviour {
 public:
  std::string text;
  int fontSize = 0;  // 0: the font's own size
  /// World units per font unit.
  float characterSize = 1;
  TextAnchor anchor = TextAnchor::UpperLeft;
  Color color = Color::White();
};

/// A sprite in the 3D world, in its transform's plane.
class SpriteRenderer : public Behaviour {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false, flipY = false;
};

}  // namespace kel
