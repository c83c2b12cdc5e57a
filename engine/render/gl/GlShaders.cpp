#include "engine/render/gl/GlShaders.h"

namespace Engine::GlShaders {

const char* const MeshVertex = R"(#version 300 es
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
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
out float vDepth;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Inverse-transpose of a rotation-and-scale matrix without building it: divide by scale squared.
    vec3 scale2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    vNormal = mat3(model) * (aNormal / max(scale2, vec3(1e-12)));
    vUv = aUv;
    vTint = aTint;
    vDepth = -(uView * world).z;
    gl_Position = uViewProjection * world;
}
)";

const char* const MeshFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
in float vDepth;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform int uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFog;  // on, start, end
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
    vec4 base = uColor * vTint * texture(uTexture, vUv);
    vec3 c = base.rgb;
    if (uLit == 1) {
        float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
        c = base.rgb * (uAmbient + uLightColor * diffuse);
    }
    c += uEmission;
    if (uFog.x > 0.5) {
        float keep = clamp((uFog.z - vDepth) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0);
        c = mix(uFogColor, c, keep);
    }
    oColor = vec4(c, base.a);
}
)";

const char* const SkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    // One triangle covering the screen, from the vertex index alone.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const SkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform int uOrthographic;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
out vec4 oColor;
void main() {
    vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    // An orthographic camera sees one direction everywhere; spread the gradient over the screen.
    float y = uOrthographic == 1 ? vNdc.y : dir.y;
    vec3 c = y >= 0.0 ? mix(uHorizon, uTop, pow(clamp(y, 0.0, 1.0), uExponent))
                      : mix(uHorizon, uBottom, pow(clamp(-y, 0.0, 1.0), uExponent));
    oColor = vec4(c, 1.0);
}
)";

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
