// Material texture properties by name, as scenes address them.
#include "engine/render/material.h"

#include "engine/core/log.h"

namespace kel {

Vector2 Material::GetTextureOffset(std::string_view property) const {
  return property == "_MainTex" ? mainTextureOffset : Vector2{};
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
  if (property != "_MainTex") {
    Log::Warning("RENDER: Material '" + name + "' has no texture '" + std::string(property) + "'");
    return;
  }
  mainTextureOffset = offset;
}

}  // namespace kel
