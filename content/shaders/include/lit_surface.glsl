// The body of the lit shaders: vertex colour x `color` x `mainTexture`, with emission and gloss from the second uv
// stream and from the material, whichever is greater.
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

void main() {
    world = ToWorld(inPosition);
    normal = NormalToWorld(inNormal);
    vec4 tinted = inColor * inInstance;
    paint = vec4(ToLinear(tinted.rgb), tinted.a);
    surface = max(inUv1, vec2(emission, gloss));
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
