// The start of every shader: the frame's values, the mesh's streams and the fragment's output.
#include "include/frame.glsl"

#ifdef VERTEX
#define VARYING out
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec4 inTangent;
layout(location = 3) in vec4 inColor;
layout(location = 4) in vec2 inUv0;
layout(location = 5) in vec2 inUv1;
layout(location = 6) in vec2 inUv2;
layout(location = 7) in vec2 inUv3;
layout(location = 8) in vec4 inModelX; // the rows of the object's matrix
layout(location = 9) in vec4 inModelY;
layout(location = 10) in vec4 inModelZ;
layout(location = 11) in vec4 inInstance; // the value named by `#pragma instance_vector`

vec3 ToWorld(vec3 position) {
    vec4 point = vec4(position, 1.0);
    return vec3(dot(inModelX, point), dot(inModelY, point), dot(inModelZ, point));
}

// Dividing by the squared scale keeps normals upright on stretched objects.
vec3 NormalToWorld(vec3 normal) {
    vec3 x = inModelX.xyz, y = inModelY.xyz, z = inModelZ.xyz;
    normal /= max(x * x + y * y + z * z, 1e-12);
    return normalize(vec3(dot(x, normal), dot(y, normal), dot(z, normal)));
}

vec4 ToClip(vec3 world) { return viewProjection * vec4(world, 1.0); }
#else
#define VARYING in
layout(location = 0) out vec4 outColor;
#endif
