// The crane hook's drop marker: unlit, drawn over the ground it lies on. `color` tints it while its alpha is below
// 1: (1, 0.8, 0, 0) paints it the offer's yellow, (0, 0, 0, 1) leaves the marker's own white. `fill` (0 to 1: how
// far the nearest piece lies) fades the arrow's tip toward the ring's colour.
#pragma queue transparent
#pragma blend alpha
#pragma depth_write off
#pragma cull off
#pragma default color 0 0 0 1
#pragma default fill 0
#include "include/common.glsl"

VARYING vec4 paint;

#ifdef VERTEX
uniform vec4 color;

void main() {
    vec4 tint = mix(vec4(color.rgb, 1.0), vec4(1.0), color.a);
    paint = inColor * tint;
    gl_Position = ToClip(ToWorld(inPosition));
}
#else
uniform float fill;

void main() {
    outColor = vec4(paint.rgb, paint.a * (1.0 - 0.5 * fill));
}
#endif
