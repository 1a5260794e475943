// The deformable ground. The mesh is a flat grid with a vertex at every corner of the cells; the cell texture gives
// each cell its height (red and green: thousandths in base 255) and its slope codes (blue and alpha), and a vertex
// takes the mean of the four cells around it, so that digging changes only pixels. `heightOffset` turns the stored
// height into the world's.
#pragma default groundColor 0.52 0.4 0.28 1
#pragma default groundTextureTransform 0.25 0.25 0 0
#pragma keyword TEXTURED groundTexture
#pragma keyword MARKED mapTexture
#include "include/common.glsl"
#include "include/lighting.glsl"
#include "include/ground_corner.glsl"

// Every varying is data that the rasteriser keeps for each triangle, so what follows the world point linearly (the
// shadow map's place, the map's) is worked out for each fragment rather than carried from the vertices.
VARYING vec3 world;
VARYING vec3 normal;

#ifdef VERTEX
uniform highp sampler2D cellTexture;
uniform float heightOffset;

// The inverse of the stored slope code: the angle's tangent along one axis.
float SlopeOf(float stored) {
    float code = 255.0 - stored * 255.0;
    return tan((code - 128.0) / 255.0 * 3.14159265);
}

void main() {
    vec4 cell[4];
    CornerCells(cellTexture, ivec2(inUv0 + 0.5), cell);
    float height = 0.0;
    vec2 slope = vec2(0.0);
    for (int i = 0; i < 4; ++i) {
        height += StoredHeight(cell[i]);
        slope += vec2(SlopeOf(cell[i].b), SlopeOf(cell[i].a));
    }
    world = ToWorld(inPosition) + vec3(0.0, height * 0.25 + heightOffset, 0.0);
    // Each cell's slope is taken across its two neighbours; their mean is the corner's across its own.
    normal = normalize(vec3(-slope.x * 0.25, 1.0, -slope.y * 0.25));
    gl_Position = ToClip(world);
}
#else
uniform vec4 groundColor;
uniform float markStrength;
#ifdef TEXTURED
uniform sampler2D groundTexture;
uniform vec4 groundTextureTransform;
#endif
#ifdef MARKED
uniform sampler2D mapTexture;
// x, z: the world position of map pixel 0; y, w: map pixels a metre.
uniform vec4 mapTransform;
#endif

// What machines cast from above: each matrix maps world points into a volume's unit cube, in which the picture is
// multiplied in by its x and z. A slot at identity is cleared.
uniform sampler2D projectorTexture;
uniform mat4 projectorMatrixA;
uniform mat4 projectorMatrixB;

vec3 Projected(mat4 toVolume, vec3 point) {
    if (toVolume == mat4(1.0)) {
        return vec3(1.0);
    }
    vec3 q = (toVolume * vec4(point, 1.0)).xyz;
    if (any(lessThan(q, vec3(0.0))) || any(greaterThan(q, vec3(1.0)))) {
        return vec3(1.0);
    }
    return texture(projectorTexture, q.xz).rgb;
}

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float ValueNoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0)), f.x),
               f.y);
}

void main() {
    vec3 n = normalize(normal);
    // Clods and pebbles at two sizes, and steep faces a little darker, so that cuts and heaps read at a glance.
    float grain = 0.6 * ValueNoise(world.xz * 1.7) + 0.4 * ValueNoise(world.xz * 7.3);
    vec3 albedo = ToLinear(groundColor.rgb) * (0.82 + 0.36 * grain) * mix(0.78, 1.0, n.y * n.y);
#ifdef TEXTURED
    vec3 texel = texture(groundTexture, world.xz * groundTextureTransform.xy + groundTextureTransform.zw).rgb;
    albedo *= ToLinear(texel);
#endif
#ifdef MARKED
    // Rolled ground carries the map's full green (a wheel's tracks stay below 0.9, and digging marks only red and
    // blue): pressed flat and dark, its clods rolled out, so that the strips still to roll stand out beside it.
    vec2 mapUv = (world.xz - mapTransform.xz) * mapTransform.yw / 512.0;
    float rolled = markStrength * smoothstep(0.85, 0.95, texture(mapTexture, mapUv).g);
    albedo *= mix(1.0, 0.62 / (0.82 + 0.36 * grain) * (0.94 + 0.12 * grain), rolled);
#endif
    albedo *= Projected(projectorMatrixA, world) * Projected(projectorMatrixB, world);
#ifndef SHADOWS
    bakedSunlight = AreaSunlight(world.xz);
#endif
    outColor = vec4(Shade(albedo, vec2(0.0, 0.05), world, n, ShadowPoint(world, normal)), 1.0);
}
#endif
