#pragma once
// The renderer's GLSL, written to the subset that OpenGL 3.3 core and OpenGL ES 3.0 share:
// explicit attribute locations, no fixed-function built-ins, precision given by the prelude.
namespace engine::gl::shaders {

/// Lit and unlit surfaces, one draw per mesh + material batch, model matrix per instance.
inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
#if SHADOWS && !UNLIT
uniform mat4 uShadowMatrix;
out vec3 vShadow;
#endif
// The depth pass computes the same position the same way: both must give the very same depth.
invariant gl_Position;
void main() {
    mat4 m = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 w = m * vec4(aPos, 1.0);
    // Inverse-transpose of rotation x scale without inverting: divide by the squared axis scales.
    vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
    vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = w.xyz;
    vUv = aUv;
#if SHADOWS && !UNLIT
    // Where the surface looks up its shadow, offset along the normal so it never shadows itself.
    // The sun's projection is orthographic, a linear map of the position, so it is worked out here
    // and interpolated rather than for every pixel.
    vec3 n = vNormal * inversesqrt(max(dot(vNormal, vNormal), 1e-16));
    vShadow = (uShadowMatrix * vec4(w.xyz + n * 0.06, 1.0)).xyz;
#endif
    gl_Position = uViewProj * w;
}
)";

/// The surface colour. Built in variants (SurfaceVariant): each of UNLIT, GRID, SHADOWS, FOG,
/// SIMPLE (the low levels' shading: no highlight, no rim) and TEXTURED (the material's picture) is
/// defined 0 or 1 before this text and before kSurfaceVertex, and POINT_LIGHTS as the number of
/// lamps (0 to 8), so a surface pays only for what it shows. A software rasteriser runs
/// both sides of a branch, so a uniform switch would cost them all, and a loop of fixed length is
/// unrolled into plain reads of each lamp.
inline constexpr const char* kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSmoothness;
uniform vec3 uSunDir;      // direction the sunlight travels
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec4 uPointPos[8];   // xyz position, w 1 / range
uniform vec3 uPointColor[8];
uniform vec4 uFog;           // rgb colour, a density
uniform float uGridSpacing;
uniform vec4 uGridColor;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform sampler2D uTexture;

#if SHADOWS && !UNLIT
in vec3 vShadow; // the shadow map's coordinates (kSurfaceVertex)
float sunShadow() {
    vec3 p = vShadow;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float d = uShadowTexel;
    float sum = texture(uShadowMap, vec3(p.xy + vec2(-d, -d), p.z - 0.0015))
              + texture(uShadowMap, vec3(p.xy + vec2( d, -d), p.z - 0.0015))
              + texture(uShadowMap, vec3(p.xy + vec2(-d,  d), p.z - 0.0015))
              + texture(uShadowMap, vec3(p.xy + vec2( d,  d), p.z - 0.0015));
    // Fade out towards the edge of the shadowed area instead of a hard border.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, sum * 0.25, fade);
}
#endif

void main() {
    vec3 base = uColor.rgb;
#if TEXTURED
    vec4 texel = texture(uTexture, vUv);
    base *= texel.rgb;
#endif
#if GRID
    {
        vec2 g = vWorld.xz / uGridSpacing;
        vec2 w = fwidth(g);
        vec2 a = abs(fract(g - 0.5) - 0.5) / max(w, vec2(1e-4));
        float line = 1.0 - min(min(a.x, a.y), 1.0);
        base = mix(base, uGridColor.rgb, line * uGridColor.a);
    }
#endif
    vec3 color;
#if UNLIT
    color = base;
#else
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCamPos - vWorld);
    vec3 l = -uSunDir;
    float ndl = max(dot(n, l), 0.0);
#if SHADOWS
    float shadow = sunShadow();
#else
    float shadow = 1.0;
#endif
    // Sky-and-ground ambient: surfaces facing up get more of it than those facing down.
    vec3 ambient = uAmbient * (0.65 + 0.35 * n.y);
    vec3 light = ambient + uSunColor * ndl * shadow;
#if !SIMPLE
    float shininess = mix(8.0, 96.0, uSmoothness);
    vec3 h = normalize(l + v);
    float specular = pow(max(dot(n, h), 0.0), shininess) * uSmoothness * 0.6;
    vec3 highlight = uSunColor * specular * shadow * step(0.0, ndl);
#endif
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        // One inverse square root instead of a root and two divisions: the loop runs for every
        // lamp on every pixel it may reach.
        vec3 d = uPointPos[i].xyz - vWorld;
        float d2 = max(dot(d, d), 1e-8);
        float inv = inversesqrt(d2);
        float fall = clamp(1.0 - d2 * inv * uPointPos[i].w, 0.0, 1.0);
        fall *= fall;
        light += uPointColor[i] * (max(dot(n, d), 0.0) * inv * fall);
    }
#endif
#if SIMPLE
    color = base * light;
#else
    // A touch of rim light keeps dark paint readable against dark ground.
    float facing = 1.0 - max(dot(n, v), 0.0);
    float rim = facing * facing * facing * 0.15;
    color = base * light + highlight + uAmbient * rim;
#endif
#endif
    color += uEmission;
#if TEXTURED && !UNLIT
    color += texel.rgb * (1.0 - texel.a);
#endif
#if FOG
    // exp(-(distance x density)^2), from the squared distance: no square root.
    vec3 toCamera = uCamPos - vWorld;
    color = mix(uFog.rgb, color, exp(-dot(toCamera, toCamera) * (uFog.a * uFog.a)));
#endif
    fragColor = vec4(color, uColor.a);
}
)";

/// Depth only, for the sun's shadow map.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
    mat4 m = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProj * (m * vec4(aPos, 1.0));
}
)";

/// Depth only, from the camera: the depth pass before the surfaces (same position as kSurfaceVertex).
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
    mat4 m = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 w = m * vec4(aPos, 1.0);
    gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

/// The sky gradient on one full-screen triangle at the far plane, drawn after the opaque scene so
/// only uncovered pixels pay for it.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uFogOn;
uniform vec4 uFog;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCamPos);
    float t = dir.y;
    vec3 c = t >= 0.0 ? mix(uHorizon, uTop, pow(clamp(t, 0.0, 1.0), 0.4))
                      : mix(uHorizon, uGround, pow(clamp(-t * 4.0, 0.0, 1.0), 0.5));
    float sun = max(dot(dir, -uSunDir), 0.0);
    c += uSunColor * (pow(sun, 900.0) * 2.0 + pow(sun, 12.0) * 0.12);
    if (uFogOn != 0) {
        // The horizon melts into the fog so the end of the ground is never a hard line.
        c = mix(c, uFog.rgb, clamp(1.0 - abs(t) * 6.0, 0.0, 1.0) * 0.85);
    }
    fragColor = vec4(c, 1.0);
}
)";

/// Particles and trails: coloured camera-facing quads built on the CPU.
inline constexpr const char* kEffectVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kEffectFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform int uShape; // 1: round particle, 2: ribbon soft across its width
void main() {
    vec2 c = vUv * 2.0 - 1.0;
    float a = uShape == 1 ? clamp(1.0 - dot(c, c), 0.0, 1.0) : clamp(1.0 - c.y * c.y, 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

/// The full-screen effects pass: lens distortion, chromatic aberration, vignette; also scales a
/// reduced-resolution 3D view up to the window.
inline constexpr const char* kPostVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kPostFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uScene;
uniform float uAspect;
uniform float uVignette;
uniform float uVignetteSmooth;
uniform float uChroma;
uniform float uDistortion; // -1..1
uniform float uDistortionScale;
void main() {
    vec2 c = vUv - 0.5;
    vec2 ca = c * vec2(uAspect, 1.0);
    float r2 = dot(ca, ca);
    float k = uDistortion * 0.6;
    // Pincushion (negative) pulls the corners outwards; zoom in so no edge comes into view.
    float zoom = (k < 0.0 ? 1.0 + k * 0.45 : 1.0) / max(uDistortionScale, 0.01);
    vec2 uv = 0.5 + c * (1.0 - k * r2) * zoom;
    vec2 shift = c * uChroma * 0.025 * (0.3 + r2 * 2.0);
    vec3 col;
    col.r = texture(uScene, uv + shift).r;
    col.g = texture(uScene, uv).g;
    col.b = texture(uScene, uv - shift).b;
    float d = length(ca) / 0.9;
    float inner = 1.0 - clamp(uVignetteSmooth, 0.01, 1.0) * 0.8;
    float v = smoothstep(inner * 0.6, inner * 0.6 + 0.65, d);
    col *= 1.0 - uVignette * v;
    fragColor = vec4(col, 1.0);
}
)";

/// The reduced-resolution 3D view scaled up to the window when no effect is on (kPostVertex).
inline constexpr const char* kUpscaleFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uScene;
void main() {
    fragColor = vec4(texture(uScene, vUv).rgb, 1.0);
}
)";

/// The interface: quads in screen pixels with a texture (white for plain colour), a colour, and a
/// rounded-rectangle mask.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape; // position in the rect from its centre (px), half size (px)
layout(location = 4) in float aRadius;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out float vRadius;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vRadius = aRadius;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

/// Interface pixels: the picture times the colour, and with ROUNDED defined 1 (0 otherwise) before
/// this text, masked to a rect with rounded corners.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in float vRadius;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
#if ROUNDED
    vec2 q = abs(vShape.xy) - vShape.zw + vec2(vRadius);
    float dist = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - vRadius;
    c.a *= clamp(0.5 - dist, 0.0, 1.0);
#endif
    fragColor = c;
}
)";

} // namespace engine::gl::shaders
