// A stream running out of an outlet: unlit and blended, with bands that run down it as `pourScroll` grows. It shows
// as `pourFadeIn` rises from 0 to 1 and thins away as `pourFadeOut` does.
#pragma queue transparent
#pragma blend alpha
#pragma depth_write off
#pragma cull off
#pragma instance_vector color
#pragma default color 1 1 1 1
#include "include/common.glsl"

VARYING vec4 paint;
VARYING float along;

#ifdef VERTEX
void main() {
    paint = inColor * inInstance;
    along = inPosition.y;
    gl_Position = ToClip(ToWorld(inPosition));
}
#else
uniform float pourFadeIn;
uniform float pourFadeOut;
uniform float pourScroll;

void main() {
    float bands = 0.85 + 0.15 * sin(along * 30.0 + pourScroll * 4.0);
    outColor = vec4(paint.rgb * bands, paint.a * pourFadeIn * (1.0 - pourFadeOut));
}
#endif
