// The highlight view's groups: what matters now, drawn once more over itself in its group's colour. The tint lies
// evenly over the faces that look at the camera and grows to the full colour at the outline, so that a part reads
// apart from the paint around it whatever its own colour; it breathes gently and fades with the view.
#pragma queue transparent
#pragma blend alpha
#pragma depth_write off
#pragma instance_vector color
#pragma default color 1 0.8 0 0.5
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
uniform float highlightBlend;
uniform float unscaledTime;

void main() {
    float facing = abs(dot(normalize(normal), normalize(toCamera)));
    float rim = pow(1.0 - facing, 2.0);
    float breath = 0.85 + 0.15 * sin(unscaledTime * 6.0);
    float alpha = mix(tint.a, 1.0, rim) * breath * clamp(highlightBlend, 0.0, 1.0);
    outColor = vec4(mix(tint.rgb, vec3(1.0), 0.35 * rim), alpha);
}
#endif
