// Private to the render module: GLSL 3.30 sources of the renderer's programs.
#pragma once

namespace kel::shaders {

// Lit and unlit meshes, drawn instanced (the fragment program is also built with UNTEXTURED
// defined, for meshes in plain colour): per instance a model matrix, colour, texture
// placement and flags (x: lit, y: receives shadows).
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUV;
layout(location = 9) in vec4 iFlags;
uniform mat4 uViewProj;
uniform mat4 uShadowVP;
uniform float uNormalBias;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vShadow;
flat out vec2 vFlags;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 world = m * vec4(aPos, 1.0);
  // The inverse transpose of rotation × scale is rotation × (1 / scale).
  vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
  vec3 n = normalize(mat3(m) * (aNormal / max(s2, vec3(1e-8))));
  vNormal = n;
  vUV = aUV * iUV.xy + iUV.zw;
  vColor = iColor;
  vFlags = iFlags.xy;
  vShadow = uShadowVP * (world + vec4(n * uNormalBias, 0.0));
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vShadow;
flat in vec2 vFlags;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform int uShadows;
out vec4 fragColor;
void main() {
#ifdef UNTEXTURED
  vec4 albedo = vColor;
#else
  vec4 albedo = texture(uTex, vUV) * vColor;
#endif
  if (vFlags.x < 0.5) {
    fragColor = albedo;
    return;
  }
  vec3 n = normalize(vNormal);
  float ndl = max(dot(n, -uLightDir), 0.0);
  float lit = 1.0;
  if (uShadows == 1 && vFlags.y > 0.5 && ndl > 0.0) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0)
      lit = mix(1.0, texture(uShadowMap, p), uShadowStrength);
  }
  fragColor = vec4(albedo.rgb * (uAmbient + uLightColor * (ndl * lit)), albedo.a);
}
)";

inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// The sky: one triangle over the screen at the far plane, drawn after the opaque meshes so
// only uncovered pixels are shaded. The far-plane point is interpolated (its w is the same
// everywhere for a perspective camera), so each pixel only normalises its ray.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
out vec3 vRay;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vRay = far.xyz / far.w - uCamPos;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
  float h = normalize(vRay).y;
  vec3 c = h >= 0.0 ? mix(uHorizon, uTop, sqrt(h)) : mix(uHorizon, uGround, sqrt(-h));
  fragColor = vec4(c, 1.0);
}
)";

// Flat drawing in window pixels.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";

// Flat drawing in plain colour: panels and bars.
inline constexpr const char* kUiFlatFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace kel::shaders
