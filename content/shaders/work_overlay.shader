// A work area's planned surface laid over the ground it plans. The grid is the layer's own: the cell texture lifts
// each vertex to the present surface and the overlay texture holds the target of each work cell (red and green, as
// the cell texture) and a blue of 0 for every cell outside the area. The colour tells what is left to do: warm where
// the ground stands above its target (to be cut), cool where it lies below (to be filled), green where it is done.
// With `showTarget` set the grid is drawn at the targets themselves, in `targetColor`.
#pragma queue transparent
#pragma blend alpha
#pragma depth_write off
#pragma default targetColor 1 0 0 0
#pragma default deviation 1
#include "include/common.glsl"

VARYING float remaining;
VARYING float inside;
VARYING vec2 cellUv;

#ifdef VERTEX
uniform highp sampler2D cellTexture;
uniform highp sampler2D overlayTexture;
uniform float heightOffset;
uniform float showTarget;

float HeightOf(vec4 pixel) {
    vec2 bytes = floor(pixel.rg * 255.0 + 0.5);
    return (bytes.r * 255.0 + bytes.g) / 1000.0 + heightOffset;
}

void main() {
    ivec2 cell = ivec2(inUv0 + 0.5);
    float surface = HeightOf(texelFetch(cellTexture, cell, 0));
    vec4 plan = texelFetch(overlayTexture, cell, 0);
    float target = HeightOf(plan);
    inside = plan.b > 0.0 ? 1.0 : 0.0;
    remaining = surface - target;
    cellUv = inUv0;
    // A hand's breadth over the surface, so that neither the ground nor the town's paving laid over a plot (6 cm
    // above its ground) hides it.
    float lift = showTarget > 0.5 ? target : surface;
    vec3 world = ToWorld(inPosition) + vec3(0.0, lift + 0.1, 0.0);
    gl_Position = ToClip(world);
}
#else
uniform vec4 targetColor;
uniform float deviation;
uniform float showTarget;

void main() {
    if (inside < 0.5) {
        discard;
    }
    // A faint grid of metre squares, so that the plan reads as a surface and not as a stain.
    vec2 metre = fract(cellUv / 5.12);
    float line = step(metre.x, 0.06) + step(metre.y, 0.06);
    if (showTarget > 0.5) {
        outColor = vec4(targetColor.rgb, 0.45 + 0.25 * min(line, 1.0));
        return;
    }
    // Within 5 cm the cell counts as done; beyond, the colour deepens toward the largest deviation of the site.
    float depth = clamp(abs(remaining) / max(deviation, 0.05), 0.0, 1.0);
    vec3 above = vec3(0.95, 0.35, 0.1);
    vec3 below = vec3(0.15, 0.45, 0.95);
    vec3 done = vec3(0.2, 0.85, 0.3);
    vec3 colour = abs(remaining) < 0.05 ? done : mix(done, remaining > 0.0 ? above : below, 0.35 + 0.65 * depth);
    outColor = vec4(colour, 0.5 + 0.2 * min(line, 1.0));
}
#endif
