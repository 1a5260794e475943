// The body of the particle shaders. Without a `mainTexture` a quad shows a disc, whose edge `softness` blurs.
#pragma queue transparent
#pragma depth_write off
#pragma cull off
#pragma instance_vector color
#pragma default color 1 1 1 1
#pragma default softness 0.8
#pragma keyword TEXTURED mainTexture
#include "include/common.glsl"
#include "include/lighting.glsl"

VARYING vec4 paint;
VARYING vec2 uv;

#ifdef VERTEX
void main() {
    vec3 world = ToWorld(inPosition);
    float metres = distance(world, cameraPosition.xyz);
    paint = inColor * inInstance;
#ifdef ADDITIVE
    paint.a *= 1.0 - FogAmount(metres);
#else
    // A cloud of dust has no one normal, so it takes the light of the day as a whole.
    vec3 daylight = AmbientLight(vec3(0.0, 0.5, 0.0)) + 0.7 * sunLight.rgb;
    paint.rgb = Finish(ToLinear(paint.rgb) * daylight, metres);
#endif
    uv = inUv0;
    gl_Position = ToClip(world);
}
#else
uniform sampler2D mainTexture;
uniform float softness;

void main() {
#ifdef TEXTURED
    outColor = paint * texture(mainTexture, uv);
#else
    float inward = 1.0 - length(uv * 2.0 - 1.0);
    outColor = vec4(paint.rgb, paint.a * smoothstep(0.0, max(softness, 0.01), inward));
#endif
}
#endif
