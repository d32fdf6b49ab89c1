// Private to the render module: GLSL 3.30 sources of the renderer's programs.
#pragma once

namespace kel::shaders {

// Lit and unlit meshes, drawn instanced: per instance a model matrix, colour, texture
// placement and flags (x: lit, y: receives shadows). The light is worked out per vertex and
// the fragment programs have no branches: a software rasteriser runs both sides of every
// branch, and the low-poly meshes look the same either way. Built in variants by defining
// UNTEXTURED (plain colour, no texture look-up), SHADOWED (a shadow-map look-up) and SINGLE
// (one copy drawn: its placement from uniforms rather than read again for every vertex from
// the instance buffer, which a software rasteriser does on the thread that draws).
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
#ifdef SINGLE
uniform vec4 uInstance[7];
#define iM0 uInstance[0]
#define iM1 uInstance[1]
#define iM2 uInstance[2]
#define iM3 uInstance[3]
#define iColor uInstance[4]
#define iUV uInstance[5]
#define iFlags uInstance[6]
#else
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUV;
layout(location = 9) in vec4 iFlags;
#endif
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
// Distance haze: vFog is 0 where it starts and 1 at the draw distance, along the view (a
// linear function of the position, so it is exact between the corners of any triangle, the
// ground's largest too); the fragment program clamps it.
uniform vec4 uFogPlane;
out float vFog;
#ifdef SHADOWED
uniform mat4 uShadowVP;
uniform float uNormalBias;
uniform float uShadowStrength;
out vec3 vShadow;
out vec3 vShaded;
#endif
#ifndef UNTEXTURED
out vec2 vUV;
#endif
out vec3 vLit;
out float vAlpha;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 world = m * vec4(aPos, 1.0);
  // The inverse transpose of rotation x scale is rotation x (1 / scale).
  vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
  vec3 n = normalize(mat3(m) * (aNormal / max(s2, vec3(1e-8))));
  // Unlit meshes take their colour as it is; lit ones the ambient light and the sun's.
  vec3 direct = uLightColor * (max(dot(n, -uLightDir), 0.0) * iFlags.x);
  vec3 base = mix(vec3(1.0), uAmbient, iFlags.x);
#ifdef SHADOWED
  // Shadow takes `strength` of the sun's light away; the map's look-up says how much.
  float shadowable = iFlags.y * uShadowStrength;
  vLit = iColor.rgb * (base + direct * (1.0 - shadowable));
  vShaded = iColor.rgb * direct * shadowable;
  // The light's projection is orthographic (w = 1); outside the map its border reads lit.
  vShadow = (uShadowVP * (world + vec4(n * uNormalBias, 0.0))).xyz * 0.5 + 0.5;
#else
  vLit = iColor.rgb * (base + direct);
#endif
#ifndef UNTEXTURED
  vUV = aUV * iUV.xy + iUV.zw;
#endif
  vAlpha = iColor.a;
  vFog = dot(uFogPlane.xyz, world.xyz) + uFogPlane.w;
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in float vFog;
uniform vec3 uFogColor;
#ifdef SHADOWED
in vec3 vShadow;
in vec3 vShaded;
uniform sampler2DShadow uShadowMap;
#endif
#ifndef UNTEXTURED
in vec2 vUV;
uniform sampler2D uTex;
#endif
in vec3 vLit;
in float vAlpha;
out vec4 fragColor;
void main() {
#ifdef SHADOWED
  vec3 c = vLit + vShaded * texture(uShadowMap, vShadow);
#else
  vec3 c = vLit;
#endif
  float fog = clamp(vFog, 0.0, 1.0);
#ifdef UNTEXTURED
  fragColor = vec4(mix(c, uFogColor, fog), vAlpha);
#else
  vec4 t = texture(uTex, vUV);
  fragColor = vec4(mix(c * t.rgb, uFogColor, fog), vAlpha * t.a);
#endif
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

// The sky: a grid over the screen at the far plane, drawn after the opaque meshes so only
// uncovered pixels are shaded, and only in the rows that reach above the horizon; its corners'
// colours are worked out by the renderer and drawn by the flat page program. Below the
// horizon the sky is the horizon's haze, the colour the view is cleared to.
inline constexpr int kSkyColumns = 4, kSkyRows = 48;

// Flat drawing in window pixels.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform float uDepth;  // 0 for the page; the sky is drawn at the far plane
out vec2 vUV;
out vec4 vColor;
out float vPlain;
void main() {
  vUV = aUV;
  vColor = aColor;
  vPlain = step(aUV.x, -1.5);  // the painter's plain-colour pieces among text
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, uDepth, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
in float vPlain;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = mix(texture(uTex, vUV), vec4(1.0), vPlain) * vColor; }
)";

// Flat drawing in plain colour: panels and bars.
inline constexpr const char* kUiFlatFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// A soft round light over a backdrop colour, worked out per pixel: the texture coordinate is
// the place in the light's ellipse (a length of 1 at its edge). The colour comes out
// premultiplied by its alpha (blended as such), which spares a division a pixel.
inline constexpr const char* kUiGlowFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform vec4 uBackdrop;
out vec4 fragColor;
void main() {
  float k = 1.0 - min(length(vUV), 1.0);
  float glow = vColor.a * k * k;
  float under = uBackdrop.a * (1.0 - glow);
  fragColor = vec4(vColor.rgb * glow + uBackdrop.rgb * under, glow + under);  // premultiplied
}
)";

}  // namespace kel::shaders
