// A work area's planned surface laid over the ground it plans. The grid is the layer's own: the cell texture lifts
// each vertex to the present surface and the overlay texture holds the target of each work cell (red and green, as
// the cell texture) and a blue of 0 for every cell outside the area; a vertex, at a corner of the cells, takes the
// mean of the four around it, and its target the mean of those among them in the area. The colour tells what is left
// to do: warm where the ground stands above its target (to be cut), cool where it lies below (to be filled), green
// where it is done.
// With `showTarget` set the grid is drawn at the targets themselves, in `targetColor`.
#pragma queue transparent
#pragma blend alpha
#pragma depth_write off
#pragma default targetColor 1 0 0 0
#pragma default deviation 1
#include "include/common.glsl"
#include "include/ground_corner.glsl"

VARYING float remaining;
VARYING float inside;
VARYING vec2 cellUv;

#ifdef VERTEX
uniform highp sampler2D cellTexture;
uniform highp sampler2D overlayTexture;
uniform float heightOffset;
uniform float showTarget;

void main() {
    ivec2 corner = ivec2(inUv0 + 0.5);
    vec4 cell[4];
    vec4 plan[4];
    CornerCells(cellTexture, corner, cell);
    CornerCells(overlayTexture, corner, plan);
    float surface = 0.0;
    float planned = 0.0;
    float worked = 0.0;
    for (int i = 0; i < 4; ++i) {
        surface += StoredHeight(cell[i]);
        float inArea = plan[i].b > 0.0 ? 1.0 : 0.0;
        planned += StoredHeight(plan[i]) * inArea;
        worked += inArea;
    }
    surface = surface * 0.25 + heightOffset;
    float target = worked > 0.0 ? planned / worked + heightOffset : surface;
    // Half the corner's cells or more in the area: the drawn edge runs along the area's own cells.
    inside = worked * 0.25;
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
