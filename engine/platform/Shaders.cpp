/*
 * Holds GLSL 3.30 sources as raw strings, paired so that a vertex stage's outputs match its
 * fragment stage's inputs by name and type. Attribute locations fix the vertex layout the drawing
 * code must supply, and the bare numbers tested against uFlags, uMode and vMode mirror constants
 * in Shaders.h, so both sides must change together. GL compiles the text at run time, so a mistake
 * in it passes the C++ build. Including the header also gives these const pointers external
 * linkage; without an earlier extern declaration they would stay local to this file.
 */
#include "engine/platform/Shaders.h"

namespace engine::render::shaders {

// Colours arrive as display (sRGB) values; lit shading converts to linear light and back.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
uniform vec4 uMainST;
uniform vec4 uLightmapST;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec2 vLightmapUv;
out vec4 vShadowPos;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uMainST.xy + uMainST.zw;
  vLightmapUv = aUv * uLightmapST.xy + uLightmapST.zw;
  // Sampling the shadow map a little off the surface keeps it from shadowing itself.
  vShadowPos = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uShadowNormalOffset, 1.0);
  gl_Position = uViewProj * world;
}
)";

// Flag bits combine: 6 means lightmap plus shadows, while bit 1 returns before any lighting.
// uToLight is used as it comes, so it must have unit length. Shadow strength 0.6 with half the
// taps lit leaves sun = 1 - 0.6 * 0.5 = 0.7. Points at or beyond the shadow map's far depth count
// as lit. The lightmap scales ambient and diffuse light but not highlight, rim or emission, and
// normals flip on back faces so two-sided surfaces light correctly.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec2 vLightmapUv;
in vec4 vShadowPos;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform sampler2D uMainTex;
uniform sampler2D uLightmap;
uniform sampler2DShadow uShadowMap;
uniform int uFlags;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform float uSpecular;
uniform float uShininess;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
out vec4 fragColor;

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

float sunVisibility() {
  vec3 p = vShadowPos.xyz / vShadowPos.w;
  if (p.z >= 1.0) return 1.0;
  // Nine filtered taps, each itself a 2x2 comparison: a soft edge a few texels wide.
  float v = 0.0;
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      v += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z));
    }
  }
  return v / 9.0;
}

void main() {
  vec4 tex = texture(uMainTex, vUv);
  vec3 albedo = toLinear(uBaseColor.rgb) * toLinear(tex.rgb);
  float alpha = uBaseColor.a * tex.a;
  vec3 emission = toLinear(uEmission);
  if ((uFlags & 1) != 0) {
    fragColor = vec4(toDisplay(albedo + emission), alpha);
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCameraPos - vWorldPos);
  vec3 l = uToLight;
  float ndl = max(dot(n, l), 0.0);
  float sun = (uFlags & 4) != 0 ? 1.0 - uShadowStrength * (1.0 - sunVisibility()) : 1.0;

  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 diffuse = ambient + uLightColor * ndl * sun;
  // Baked light (occlusion and tint) darkens or colours the live light.
  if ((uFlags & 2) != 0) diffuse *= toLinear(texture(uLightmap, vLightmapUv).rgb);
  vec3 h = normalize(l + v);
  float highlight = pow(max(dot(n, h), 0.0), uShininess) * uSpecular * smoothstep(0.0, 0.15, ndl);
  float fresnel = pow(1.0 - max(dot(n, v), 0.0), 5.0);
  vec3 color = albedo * diffuse + uLightColor * highlight * sun +
               uAmbientSky * fresnel * uSpecular * 0.5 + emission;
  fragColor = vec4(toDisplay(color), alpha);
}
)";

// Reads the position from location 0, as the mesh program does, so a vertex array laid out for
// meshes can feed this one too.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightModelViewProj;
void main() { gl_Position = uLightModelViewProj * vec4(aPosition, 1.0); }
)";

// Writes no colour: the depth that rasterization produces is the whole result.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// Positions must already be in world space, since there is no model matrix here.
const char* const kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// A ribbon 4 pixels wide has fwidth 0.25, so a pixel centred at v = 0.125 gets 0.125 * 4 + 0.5 =
// 1, and v = 0 gets 0.5. In text, distances above 0.5 lie inside the glyph. With uOutlineEdge 0.3,
// a distance of 0.4 and a small w shows pure outline colour; 0.5 or more turns the outline off.
// The 1e-4 floors prevent a division by zero and an empty smoothstep range.
const char* const kEffectFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uMode;
uniform sampler2D uTexture;
uniform vec4 uOutlineColor;
uniform float uOutlineEdge;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uMode == 0) {
    // Ribbon: v runs 0..1 across the width. Coverage from the distance to the nearer edge in
    // pixels gives a smooth edge; a centre pixel of even the thinnest ribbon stays solid.
    float widthPixels = 1.0 / max(fwidth(vUv.y), 1e-4);
    float toEdge = (0.5 - abs(vUv.y - 0.5)) * widthPixels;
    c.a *= clamp(toEdge + 0.5, 0.0, 1.0);
  } else if (uMode == 1) {
    c *= texture(uTexture, vUv);
  } else {
    float dist = texture(uTexture, vUv).r;
    float w = max(fwidth(dist) * 0.7, 1e-4);
    float fill = smoothstep(0.5 - w, 0.5 + w, dist);
    if (uOutlineEdge < 0.5) {
      float outer = smoothstep(uOutlineEdge - w, uOutlineEdge + w, dist);
      c = vec4(mix(uOutlineColor.rgb, c.rgb, fill), outer * mix(uOutlineColor.a, c.a, fill));
    } else {
      c.a *= fill;
    }
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

// Pixels count from the bottom-left corner, so y needs no flip: x = 320 on a 640 wide screen lands
// at clip 0. The mode travels as a float and is rounded back by adding 0.5; integers cannot be
// interpolated, hence flat.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aColor2;
layout(location = 4) in vec4 aParams;
layout(location = 5) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vColor2;
out vec4 vParams;
flat out int vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vColor2 = aColor2;
  vParams = aParams;
  vMode = int(aMode + 0.5);
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vParams changes meaning with the mode: half size, corner radius and outline thickness for
// rectangles, outline edge and fill edge for text. An outline is the full shape minus the shape
// shrunk by the thickness, so it grows inwards: at thickness 2 and aa 1, d = -1 is covered and d =
// -5 is empty.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vColor2;
in vec4 vParams;
flat in int vMode;
uniform sampler2D uImage;
uniform sampler2D uAtlas;
out vec4 fragColor;

// Signed distance to a rounded box of half size b and corner radius r, negative inside.
float roundedBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
  vec4 c = vColor;
  if (vMode <= 1) {
    // vUv is the position in pixels from the rectangle's centre.
    float d = roundedBox(vUv, vParams.xy, vParams.z);
    float aa = max(fwidth(d), 1e-4);
    float cover = clamp(0.5 - d / aa, 0.0, 1.0);
    if (vMode == 1) cover -= clamp(0.5 - (d + vParams.w) / aa, 0.0, 1.0);
    c.a *= cover;
  } else if (vMode == 2) {
    c *= texture(uImage, vUv);
  } else {
    float dist = texture(uAtlas, vUv).r;
    float w = max(fwidth(dist) * 0.7, 1e-4);
    float edge = vParams.y;
    float fill = smoothstep(edge - w, edge + w, dist);
    if (vParams.x < edge) {
      float outer = smoothstep(vParams.x - w, vParams.x + w, dist);
      c = vec4(mix(vColor2.rgb, c.rgb, fill), outer * mix(vColor2.a, c.a, fill));
    } else {
      c.a *= fill;
    }
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give (0,0), (2,0) and (0,2), one triangle whose visible
// part fills the screen. Its depth is exactly 1, so a strict less-than test against a depth buffer
// cleared to 1 would reject it.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vScreen;  // 0..1 across the frame
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vScreen = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The picture multiplies the gradient, so a white texture leaves the gradient unchanged. The noise
// stays within half an 8-bit step either way, and the output is opaque whatever alpha the two
// colours carry.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vScreen;
uniform vec4 uTop;
uniform vec4 uBottom;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
  vec3 c = mix(uBottom.rgb, uTop.rgb, clamp(vScreen.y, 0.0, 1.0)) * texture(uPicture, vScreen).rgb;
  // A little noise hides the banding of a slow gradient in 8-bit colour.
  float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
  fragColor = vec4(c + (n - 0.5) / 255.0, 1.0);
}
)";

}  // namespace engine::render::shaders
