// The ground of an area bake, seen from straight above: its alpha is the share of the sun that reaches it, 127 for
// all of it, as the world's shaders read a cell's baked picture.
#include "include/common.glsl"
#include "include/lighting.glsl"

VARYING vec3 world;
VARYING vec3 shadowPoint;

#ifdef VERTEX
void main() {
    world = ToWorld(inPosition);
    shadowPoint = ShadowPoint(world, NormalToWorld(inNormal));
    gl_Position = ToClip(world);
}
#else
void main() {
    outColor = vec4(0.0, 0.0, 0.0, SunVisibility(shadowPoint) * 127.0 / 255.0);
}
#endif
