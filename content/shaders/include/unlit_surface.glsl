// The body of the unlit shaders: vertex colour x `color` x `mainTexture`, exactly as painted.
#pragma instance_vector color
#pragma default color 1 1 1 1
#pragma default mainTextureTransform 1 1 0 0
#pragma keyword TEXTURED mainTexture
#include "include/common.glsl"

VARYING vec4 paint;
VARYING vec2 uv;

#ifdef VERTEX
uniform vec4 mainTextureTransform;

void main() {
    paint = inColor * inInstance;
    uv = inUv0 * mainTextureTransform.xy + mainTextureTransform.zw;
    gl_Position = ToClip(ToWorld(inPosition));
}
#else
uniform sampler2D mainTexture;

void main() {
    outColor = paint;
#ifdef TEXTURED
    outColor *= texture(mainTexture, uv);
#endif
}
#endif
