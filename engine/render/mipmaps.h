// Mip levels of an RGBA picture, made on the CPU for the renderer's texture uploads: asking the
// driver to make them (glGenerateMipmap) runs a blit per level, which on a software rasteriser
// compiles its shaders at the first call and waits for the frame being drawn — tens of
// milliseconds at a page's first frame. Each level is filtered from the one above exactly as
// Mesa's blit filters it (bilinear at the new texels' centres, weights of 1/256 rounded, each
// blend rounded to nearest), so a picture looks the same either way. Private to engine/render.
#pragma once

#include <cstdint>
#include <vector>

namespace kel {

/// The next mip level of a `width` × `height` RGBA picture (4 bytes a texel, rows in either
/// order): max(1, width / 2) × max(1, height / 2) texels, sampled with clamped edges.
std::vector<std::uint8_t> NextMipLevel(const std::uint8_t* rgba, int width, int height);

}  // namespace kel
