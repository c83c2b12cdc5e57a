/*
 * Holds the GLSL for meshes, sky and sprites and assembles the mesh sources on request. For
 * meshes, WithVariant puts the version line and four feature switches ahead of a shared body, so
 * the vertex and fragment stages must be built from the same MeshVariant for their varyings to
 * match. The sky and sprite sources are complete strings used as they stand. In the mesh and sky
 * pairs the vertex stage reads the colour uniforms and hands them on as flat varyings.
 */
#include "engine/render/gl/GlShaders.h"

#include <string>

namespace Engine::GlShaders {

// Mesh shaders come in variants (see MeshVariant): a feature a batch does not use costs nothing per
// pixel, and on a software rasteriser pixels are most of the frame. For the same reason the
// fragment shaders read no uniforms: on Mesa's rasteriser the same values come cheaper as flat
// varyings (set up once per triangle), so the vertex shader folds the batch's colours, the light
// and the fog colour into them.
const char* const MeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProjection;
uniform mat4 uView;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec2 uFog;  // end distance, 1 / (end - start)
uniform vec3 uFogColor;
// Lit: colour times ambient (and, for flat faces, plus the light they get); unlit: the colour.
// Plus the emission when there is no texture to multiply first. Alpha in a.
flat out vec4 vSurface;
#if LIT && !FLAT_FACES
flat out vec3 vDiffuse;  // colour times the light's colour
flat out vec3 vToLight;
out vec3 vNormal;
#endif
#if TEXTURED
flat out vec3 vEmission;
out vec2 vUv;
#endif
#if FOG
flat out vec3 vFogColor;
out float vFogKeep;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec4 base = uColor * aTint;
#if LIT
    // Inverse-transpose of a rotation-and-scale matrix without building it: divide by scale squared.
    vec3 scale2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    vec3 normal = mat3(model) * (aNormal / max(scale2, vec3(1e-12)));
#if FLAT_FACES
    // One normal per triangle, so the flat varying carries the whole face's light.
    float diffuse = max(dot(normalize(normal), uToLight), 0.0);
    vSurface = vec4(base.rgb * uAmbient + base.rgb * uLightColor * diffuse, base.a);
#else
    vSurface = vec4(base.rgb * uAmbient, base.a);
    vDiffuse = base.rgb * uLightColor;
    vToLight = uToLight;
    vNormal = normal;
#endif
#else
    vSurface = base;
#endif
#if TEXTURED
    vEmission = uEmission;
    vUv = aUv;
#else
    vSurface.rgb += uEmission;
#endif
#if FOG
    vFogColor = uFogColor;
    // Linear in view depth, so it interpolates exactly; the clamp waits for the pixel.
    vFogKeep = (uFog.x + (uView * world).z) * uFog.y;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Each #if block of inputs mirrors the outputs in the vertex body, so the two must change
// together. The normal is normalised here because interpolation shortens it, while vToLight is
// used as given and has to be unit length. Emission is added after the texture so that a dark
// texel cannot dim it, and fog comes last and leaves alpha alone. With uFog = (150, 0.01), a point
// 100 ahead gets vFogKeep = (150 - 100) * 0.01 = 0.5, an even mix.
const char* const MeshFragmentBody = R"(
precision highp float;
flat in vec4 vSurface;
#if LIT && !FLAT_FACES
flat in vec3 vDiffuse;
flat in vec3 vToLight;
in vec3 vNormal;
#endif
#if TEXTURED
flat in vec3 vEmission;
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if FOG
flat in vec3 vFogColor;
in float vFogKeep;
#endif
out vec4 oColor;
void main() {
    vec3 c = vSurface.rgb;
#if LIT && !FLAT_FACES
    c += vDiffuse * max(dot(normalize(vNormal), vToLight), 0.0);
#endif
    float alpha = vSurface.a;
#if TEXTURED
    vec4 t = texture(uTexture, vUv);
    c = c * t.rgb + vEmission;
    alpha *= t.a;
#endif
#if FOG
    c = mix(vFogColor, c, clamp(vFogKeep, 0.0, 1.0));
#endif
    oColor = vec4(c, alpha);
}
)";

namespace {
std::string WithVariant(const char* body, MeshVariant v) {
    // GLSL ES wants the version directive on the first line, so it goes in before the defines and
    // the body.
    std::string s = "#version 300 es\n";
    // Every switch is written out as 0 or 1, since the bodies test them with #if and GLSL ES
    // rejects an undefined name there.
    s += v.lit ? "#define LIT 1\n" : "#define LIT 0\n";
    s += v.textured ? "#define TEXTURED 1\n" : "#define TEXTURED 0\n";
    s += v.fog ? "#define FOG 1\n" : "#define FOG 0\n";
    // Flat faces count only when lit, so index 8 (flatFaces alone) yields the same source as index
    // 0.
    s += v.lit && v.flatFaces ? "#define FLAT_FACES 1\n" : "#define FLAT_FACES 0\n";
    return s + body;
}
}  // namespace

std::string MeshVertexSource(MeshVariant v) {
    return WithVariant(MeshVertexBody, v);
}

std::string MeshFragmentSource(MeshVariant v) {
    return WithVariant(MeshFragmentBody, v);
}

// Needs no vertex buffer: indices 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), a triangle that
// overhangs the screen on two sides. With z equal to w the depth comes out as exactly 1, so
// against a buffer cleared to 1 the depth test has to accept equal values.
const char* const SkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
uniform int uOrthographic;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
out vec3 vRay;
out float vScreenY;
// The colours pass as flat varyings rather than fragment uniforms, as in the mesh shaders.
flat out vec3 vTop;
flat out vec3 vHorizon;
flat out vec3 vBottom;
flat out vec2 vShape;  // exponent, orthographic
void main() {
    // One triangle covering the screen, from the vertex index alone.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vScreenY = p.y;
    // The camera's projections keep w constant across the screen, so the ray from the near to the
    // far plane is linear in screen position: three corners give every pixel's ray exactly.
    vec4 a = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    vTop = uTop;
    vHorizon = uHorizon;
    vBottom = uBottom;
    vShape = vec2(uExponent, float(uOrthographic));
    // On the far plane, drawn after the opaque world: only pixels nothing covers pay for the sky.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Only the height of the unit ray matters, so the shader normalises just that component. The clamp
// stops rounding from pushing it past 1 before pow. With a height of 0.25 and an exponent of 0.5,
// t is 0.5, halfway from the horizon colour to the top one; negative heights blend towards the
// bottom colour instead.
const char* const SkyFragment = R"(#version 300 es
precision highp float;
in vec3 vRay;
in float vScreenY;
flat in vec3 vTop;
flat in vec3 vHorizon;
flat in vec3 vBottom;
flat in vec2 vShape;
out vec4 oColor;
void main() {
    // An orthographic camera sees one direction everywhere; spread the gradient over the screen.
    float y = vShape.y > 0.5 ? vScreenY : vRay.y * inversesqrt(dot(vRay, vRay));
    float t = pow(clamp(abs(y), 0.0, 1.0), vShape.x);
    oColor = vec4(mix(vHorizon, y >= 0.0 ? vTop : vBottom, t), 1.0);
}
)";

// Position, UV and colour sit at locations 0, 2 and 7, the slots the mesh shader uses for
// position, UV and tint. There is no instance matrix, so uMatrix alone must take positions to clip
// space.
const char* const SpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 7) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Colour and texel multiply in all four channels, so a half-transparent tint on a half-transparent
// texel gives alpha 0.25.
const char* const SpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    oColor = vColor * texture(uTexture, vUv);
}
)";

}  // namespace Engine::GlShaders
