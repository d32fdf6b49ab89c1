// Private to the render module: paints the UI's draw list (engine/ui) with the painter.
#pragma once

#include <vector>

#include "engine/render/painter.h"
#include "engine/ui/ui.h"

namespace kel {

/// Paints `items` back to front: images (sprite, colour, simple, sliced and filled), raw images and
/// texts, each inside its mask's clip rectangle.
void PaintUi(Painter& painter, const std::vector<DrawItem>& items);

/// The sector of a radial fill in the unit square, as a fan's corners from its centre
/// (normalised rect coordinates, y up). Empty for a zero amount.
std::vector<Vector2> RadialFillPolygon(Image::FillMethod method, int origin, bool clockwise, float amount);

}  // namespace kel
