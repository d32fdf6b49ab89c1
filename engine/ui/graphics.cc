// Drawable UI data: colours, tints and the filled part of images.
#include "engine/ui/graphics.h"

#include <cmath>

namespace kel {

Color Graphic::FinalColor() const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

void Image::SetFillAmount(float amount) {
  // NaN becomes 0, so a progress computed as 0/0 shows an empty image and no NaN reaches the
  // rect's width.
  fillAmount_ = std::isnan(amount) ? 0.f : mathf::Clamp01(amount);
}

Rect Image::VisibleLocalRect() const {
  RectTransform* rt = GetRectTransform();
  Rect r = rt ? rt->LocalRect() : Rect{};
  if (type != Type::Filled) return r;
  if (fillMethod == FillMethod::Horizontal) {
    float w = r.width * fillAmount_;
    // Filling from the right moves the left edge: 200 wide from x -100 at 0.25 gives w 50 and x
    // 100 - 50 = 50.
    return {fillOrigin == kOriginRightOrTop ? r.XMax() - w : r.x, r.y, w, r.height};
  }
  if (fillMethod == FillMethod::Vertical) {
    float h = r.height * fillAmount_;
    return {r.x, fillOrigin == kOriginRightOrTop ? r.YMax() - h : r.y, r.width, h};
  }
  return r;
}

}  // namespace kel
