/*
 * Holds the GLSL text for three pairs of vertex and fragment sources: lit surfaces, depth only,
 * and round sprites that face the camera. The bodies have no version line and call sRGB helpers
 * they do not define, so each has to pass through ShaderSource before it is compiled. Colour is
 * worked out in linear space and encoded as the last step, only where ENCODE_SRGB is 1. GLSL does
 * not read an undefined name in #if as 0, so ENCODE_SRGB and the LIT_ switches must be defined
 * ahead of the code that tests them.
 */
#include "engine/render/Shaders.h"

namespace eng::shaders {

// The version line has to come first in a GLSL source, so defines cannot be put in front of the
// returned string; they have to be part of `body` or be inserted after the first line.
std::string ShaderSource(const char* body, bool es) {
    std::string s = es ? "#version 300 es\n" : "#version 330 core\n";
    // ES fragment shaders have no default precision for float or sampler2DShadow, and would not
    // compile without these statements. Desktop GLSL accepts them and they change nothing there.
    s += "precision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
    // Each channel picks the straight or the curved piece by itself: 0.5 decodes to about 0.214
    // and encodes back to 0.5. mix works out both pieces, and pow of a negative base is undefined,
    // which is why linearToSrgb clips at zero first.
    s += R"(
vec3 srgbToLinear(vec3 c) {
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}
vec3 linearToSrgb(vec3 c) {
    c = max(c, vec3(0.0));
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
)";
    s += body;
    return s;
}

// Attribute locations must agree with the Slot enum in the header. The normal has its own matrix
// per instance and is normalised afterwards, so scale in that matrix does not alter the lighting
// or the length of the shadow offset. v_shadow is passed on without a divide by w: u_shadowMatrix
// has to be a projection without perspective that already maps into the 0 to 1 range shadowAt
// tests.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec3 i_normal0;
layout(location = 9) in vec3 i_normal1;
layout(location = 10) in vec3 i_normal2;

uniform mat4 u_viewProj;
uniform mat4 u_shadowMatrix;
uniform float u_normalBias;

out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_shadow;

void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    vec3 n = normalize(mat3(i_normal0, i_normal1, i_normal2) * a_normal);
    v_world = world.xyz;
    v_normal = n;
    v_uv = a_uv;
    v_color = a_color;  // linear: converted once when the mesh is uploaded
    // Sampling the shadow a little off the surface keeps it from shadowing itself.
    v_shadow = (u_shadowMatrix * vec4(world.xyz + n * u_normalBias, 1.0)).xyz;
    gl_Position = u_viewProj * world;
}
)";

// Diffuse light ends at ndl = -0.3, not at 0: at ndl = 0 the wrap gives 0.23, and averaging with
// its smoothstep gives about 0.18. Shadow dims only the sun's diffuse and highlight, so ambient
// still fills dark areas. The shoulder leaves colours below 0.8 alone and joins with the same
// slope there; 1.0 becomes about 0.93. Emission is added after it and may pass 1. Fog is squared:
// with start 10 and end 30, a distance of 20 gives f = 0.5 and a quarter of the fog colour. Alpha
// leaves unmultiplied.
const char* const kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_shadow;

uniform vec4 u_color;          // linear
uniform vec3 u_emission;       // linear
uniform float u_specular;
uniform float u_shininess;
uniform sampler2D u_texture;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowStrength;
uniform vec2 u_shadowTexel;
uniform float u_shadowSoftness; // kernel radius in shadow-map coordinates
uniform vec3 u_lightDir;       // towards the light, unit length
uniform vec3 u_lightColor;     // linear, times intensity
uniform vec3 u_skyColor;       // linear, times ambient intensity
uniform vec3 u_groundColor;
uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
uniform vec2 u_fog;            // start, 1 / (end - start); 0 when there is no fog

layout(location = 0) out vec4 o_color;

// A material's detail: a rim of the sun's light along the outline, and a faint pattern.
uniform vec4 u_detail;         // rim light, pattern (0 dots, 1 stripes, 2 diamonds), its strength, unused
uniform vec2 u_patternScale;   // pattern marks across and along the texture

// Four taps of the hardware's own 2x2 comparison, on a square turned 30 degrees so no two share a
// row or column of texels: a soft edge in 16 texels. Twelve taps looked no different, and on a
// software renderer each one cost as much as the rest of the lighting. A pixel takes two of them,
// opposite corners of the square, and its neighbours across and along take the other two, so any
// 2x2 block of pixels still sees all four: half the cost, and the penumbra looks the same.
const vec2 kTaps[2] = vec2[2](vec2(0.606, 0.35), vec2(-0.35, 0.606));

float shadowAt(vec3 p) {
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float checker = mod(floor(gl_FragCoord.x) + floor(gl_FragCoord.y), 2.0);
    vec2 a = mix(kTaps[0], kTaps[1], checker) * u_shadowSoftness;
    float s = 0.5 * (texture(u_shadowMap, vec3(p.xy + a, p.z)) + texture(u_shadowMap, vec3(p.xy - a, p.z)));
    // Fade out towards the border of the map instead of ending in a hard line.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    return mix(1.0, s, clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0));
}

// How much of a pattern mark covers this pixel. No branches: a software renderer would run every
// side. The marks fade out where they would be finer than a couple of pixels, rather than shimmer.
float patternAt(vec2 uv) {
    vec2 c = fract(uv * u_patternScale) - 0.5;
    float s1 = abs(c.x + c.y) * 0.7071;
    float k = u_detail.y;
    float d = mix(length(c), mix(s1, min(s1, abs(c.x - c.y) * 0.7071), step(1.5, k)), step(0.5, k));
    float r = mix(0.2, 0.09, step(0.5, k));
    float w = fwidth(d);
    return (1.0 - smoothstep(r - w, r + w, d)) * (1.0 - smoothstep(0.08, 0.25, w));
}

// ENCODE_SRGB (defined when the program is made) is 1 when the framebuffer does not encode by
// itself. A define, not a uniform: a software renderer would work out both sides of the choice
// for every pixel.
vec3 encode(vec3 c) {
#if ENCODE_SRGB
    return linearToSrgb(c);
#else
    return c;
#endif
}

// LIT_UNLIT, LIT_SHADOWED, LIT_TEXTURED and LIT_PATTERNED (0 or 1, defined when the program is made) pick what
// a material needs: a software renderer runs both sides of every branch for every pixel, taken or
// not, so a texture fetch, shadow taps or a pattern that a uniform switched off would cost all the same.
void main() {
#if LIT_TEXTURED
    vec4 base = u_color * v_color * texture(u_texture, v_uv);
#else
    vec4 base = u_color * v_color;
#endif
    // One length for the view direction and the fog.
    vec3 toEye = u_cameraPos - v_world;
    float eyeDistance = length(toEye);
    vec3 col;
#if LIT_UNLIT
    col = base.rgb + u_emission;
#else
    {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = u_lightDir;
        vec3 v = toEye / max(eyeDistance, 1e-6);
        float ndl = dot(n, l);
        // Wrapped diffuse: the light reaches a little past the terminator, so forms stay soft.
        float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
        diffuse = mix(diffuse, diffuse * diffuse * (3.0 - 2.0 * diffuse), 0.5);
#if LIT_SHADOWED
        float shadow = mix(1.0, shadowAt(v_shadow), u_shadowStrength);
#else
        float shadow = 1.0;
#endif
        vec3 ambient = mix(u_groundColor, u_skyColor, n.y * 0.5 + 0.5);
#if LIT_PATTERNED
        base.rgb *= 1.0 - u_detail.z * patternAt(v_uv);
#endif
        vec3 h = normalize(l + v);
        float highlight = pow(max(dot(n, h), 0.0), u_shininess) * u_specular * smoothstep(0.0, 0.25, ndl);
        float edge = 1.0 - max(dot(n, v), 0.0);
        edge *= edge;
        float rim = edge * edge * 0.10;
        col = base.rgb * (ambient + u_lightColor * diffuse * shadow) + u_lightColor * highlight * shadow
            + u_skyColor * rim + u_lightColor * (edge * edge * u_detail.x);
        // A soft shoulder instead of clipping: brightly lit light colours keep their shading.
        col = mix(col, 0.8 + 0.2 * (1.0 - exp((0.8 - col) * 5.0)), step(vec3(0.8), col)) + u_emission;
    }
#endif
    float f = clamp((eyeDistance - u_fog.x) * u_fog.y, 0.0, 1.0);
    col = mix(col, u_fogColor, f * f);
    o_color = vec4(encode(col), base.a);
}
)";

// Position and model columns use the same locations as in the lit source, so buffers laid out for
// that one fit here too. A change to the Slot numbers has to be made in both.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
uniform mat4 u_viewProj;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    gl_Position = u_viewProj * (model * vec4(a_position, 1.0));
}
)";

// The rasteriser writes the depth by itself, so there is nothing to output. With no texture read
// and no discard, a see-through surface leaves the same depth as a solid one.
const char* const kDepthFragment = R"(
void main() {}
)";

// Corners are expected to run from -1 to 1, the range the fragment source measures its radius in.
// Halving i_size makes it the full width when u_right and u_up have unit length. The tint arrives
// as sRGB and is decoded here, unlike the lit a_color, which is already linear.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec3 i_center;
layout(location = 2) in float i_size;
layout(location = 3) in vec4 i_tint;
uniform mat4 u_viewProj;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_uv;
out vec4 v_tint;
void main() {
    vec3 p = i_center + (u_right * a_corner.x + u_up * a_corner.y) * (0.5 * i_size);
    v_uv = a_corner;
    v_tint = vec4(srgbToLinear(i_tint.rgb), i_tint.a);
    gl_Position = u_viewProj * vec4(p, 1.0);
}
)";

// Full strength up to r = 0.45, half at 0.725 and nothing from 1.0 on, so the quad's corners, at r
// = 1.41, are discarded. Colour is multiplied by alpha after encoding, so the blend function must
// take the source as it is (GL_ONE) and not multiply by alpha again.
const char* const kSpriteFragment = R"(
in vec2 v_uv;
in vec4 v_tint;
layout(location = 0) out vec4 o_color;
void main() {
    float r = length(v_uv);
    // A round sprite with a solid middle and a soft rim.
    float a = (1.0 - smoothstep(0.45, 1.0, r)) * v_tint.a;
    if (a <= 0.002) discard;
#if ENCODE_SRGB
    vec3 c = linearToSrgb(v_tint.rgb);
#else
    vec3 c = v_tint.rgb;
#endif
    o_color = vec4(c * a, a);  // premultiplied
}
)";

}  // namespace eng::shaders
