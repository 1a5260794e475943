// The body of the lit shaders: vertex colour x `color` x `mainTexture`, with emission and gloss from the second uv
// stream and from the material, whichever is greater. An emission below zero makes a building's window of that
// number, which glows warm while the environment's window light code is a multiple of it.
#pragma instance_vector color
#pragma default color 1 1 1 1
#pragma default mainTextureTransform 1 1 0 0
#pragma keyword TEXTURED mainTexture
#include "include/common.glsl"
#include "include/lighting.glsl"

// Every varying is data that the rasteriser keeps for each triangle, so what follows the world point linearly (the
// shadow map's place) is worked out for each fragment rather than carried from the vertices.
VARYING vec3 world;
VARYING vec3 normal;
VARYING vec4 paint;
VARYING vec2 surface;
#ifdef TEXTURED
VARYING vec2 uv;
#endif

#ifdef VERTEX
uniform vec4 mainTextureTransform;
uniform float emission;
uniform float gloss;
// A product of small primes, 1 by day; where nothing sets it, it is 0 and counts as 1.
uniform float windowLightCode;

// Lamplight behind the glass, linear; the emission brightens it by half again.
const vec3 kLitWindow = vec3(0.55, 0.3, 0.08);

void main() {
    world = ToWorld(inPosition);
    normal = NormalToWorld(inNormal);
    vec4 tinted = inColor * inInstance;
    paint = vec4(ToLinear(tinted.rgb), tinted.a);
    vec2 own = inUv1;
    // Window numbers start at 2, so texture coordinates a little below zero, copied into a mesh that has no
    // surface stream, still read as no emission.
    if (own.x <= -1.5) {
        float number = -own.x;
        // How far the code lies from a multiple of the number, safe from the rounding of the division.
        float quotient = max(windowLightCode, 1.0) / number;
        bool lit = abs(fract(quotient + 0.5) - 0.5) * number < 0.5;
        paint.rgb = lit ? kLitWindow : paint.rgb;
        own = lit ? vec2(0.9, 0.1) : vec2(0.0, own.y);
    }
    surface = max(own, vec2(emission, gloss));
#ifdef TEXTURED
    uv = inUv0 * mainTextureTransform.xy + mainTextureTransform.zw;
#endif
    gl_Position = ToClip(world);
}
#else
uniform sampler2D mainTexture;
#ifdef NEAR_CLIP
uniform float nearClip;
#endif

void main() {
#ifdef NEAR_CLIP
    if (distance(world, cameraPosition.xyz) < nearClip) {
        discard;
    }
#endif
    vec4 albedo = paint;
#ifdef TEXTURED
    vec4 texel = texture(mainTexture, uv);
    albedo *= vec4(ToLinear(texel.rgb), texel.a);
#endif
#ifndef TRANSPARENT
    albedo.a = 1.0;
#endif
#ifndef SHADOWS
    bakedSunlight = AreaSunlight(world.xz);
#endif
    outColor = vec4(Shade(albedo.rgb, surface, world, normalize(normal), ShadowPoint(world, normal)), albedo.a);
}
#endif
