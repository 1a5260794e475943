// The ghost of a pose to take: the part drawn where it is to go, in the material's colour alone, whatever the
// part's own paint, so that a red boom's goal reads as plainly as a yellow blade's. The faces that turn from the
// camera are a little deeper, and the outline a little stronger, so that the ghost keeps its shape.
#pragma queue transparent
#pragma blend alpha
#pragma depth_write off
#pragma cull off
#pragma instance_vector color
#pragma default color 0.55 0.82 1 0.55
#include "include/common.glsl"

VARYING vec4 tint;
VARYING vec3 normal;
VARYING vec3 toCamera;

#ifdef VERTEX
void main() {
    vec3 world = ToWorld(inPosition);
    tint = inInstance;
    normal = NormalToWorld(inNormal);
    toCamera = cameraPosition.xyz - world;
    gl_Position = ToClip(world);
}
#else
void main() {
    float facing = abs(dot(normalize(normal), normalize(toCamera)));
    float rim = pow(1.0 - facing, 2.0);
    vec3 shade = tint.rgb * mix(0.8, 1.0, facing);
    outColor = vec4(mix(shade, vec3(1.0), 0.3 * rim), mix(tint.a, 1.0, 0.5 * rim));
}
#endif
