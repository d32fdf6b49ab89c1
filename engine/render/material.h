// Material: how a surface looks — its shader, colour, texture and texture placement.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/resources.h"

namespace kel {

enum class Shader {
  Standard,  // lit by the directional light and the ambient colour; takes and casts shadows
  Unlit,     // colour and texture only
  Skybox,    // for RenderSettings' sky: `color` at the zenith down to `horizonColor`, the haze below it
};

class Material {
 public:
  Material() = default;
  explicit Material(Color c, Shader s = Shader::Standard) : color(c), shader(s) {}

  std::string name;
  Color color = Color::White();  // alpha below 1 draws the surface blended
  Shader shader = Shader::Standard;
  /// Tiled (repeating) over the mesh's texture coordinates; null is plain colour.
  std::shared_ptr<const Texture> mainTexture;
  /// Texture placement: uv' = uv × scale + offset (a growing offset scrolls the texture).
  Vector2 mainTextureOffset;
  Vector2 mainTextureScale{1, 1};
  Color horizonColor{0.78f, 0.86f, 0.95f, 1};
  Color groundColor{0.36f, 0.34f, 0.31f, 1};  // the sky's below the horizon; drawn as the horizon's haze

  /// The offset of the named texture; only "_MainTex" exists. Others read zero.
  Vector2 GetTextureOffset(std::string_view property) const;
  /// Sets the offset of "_MainTex"; other names are ignored with a log line.
  void SetTextureOffset(std::string_view property, Vector2 offset);
};

}  // namespace kel
