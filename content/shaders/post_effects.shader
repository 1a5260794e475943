// The last touch of the picture, over the whole screen and below the interface: the colour grade of the hour,
// blended between the two lookups around it, and the screen fade over that.
#pragma queue overlay
#pragma depth_write off
#pragma depth_test off
#pragma cull off
#pragma default colorLookupStrength 0
#pragma default colorLookupBlend 0
#pragma default fadeColor 0 0 0 0
#include "include/common.glsl"

VARYING vec2 uv;

#ifdef VERTEX
void main() {
    uv = inUv0;
    gl_Position = vec4(inUv0 * 2.0 - 1.0, 0.0, 1.0);
}
#else
uniform sampler2D sceneColor;
uniform mediump sampler3D colorLookup3D;
uniform mediump sampler3D colorLookupNext3D;
uniform float colorLookupBlend;
uniform float colorLookupStrength;
uniform vec4 fadeColor;

// A lookup of 32 on a side: its first and last texel centres stand for 0 and 1.
const float kSide = 32.0;

void main() {
    vec3 picture = texture(sceneColor, uv).rgb;
    vec3 cell = picture * ((kSide - 1.0) / kSide) + 0.5 / kSide;
    vec3 graded = mix(texture(colorLookup3D, cell).rgb, texture(colorLookupNext3D, cell).rgb, colorLookupBlend);
    vec3 color = mix(picture, graded, colorLookupStrength);
    outColor = vec4(mix(color, fadeColor.rgb, fadeColor.a), 1.0);
}
#endif
