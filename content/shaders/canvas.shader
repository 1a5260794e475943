// The interface: vertex colour x texture, cut to a rounded rectangle and by a mask where a batch has them.
#pragma queue transparent
#pragma blend alpha
#pragma depth_write off
#pragma cull off
#pragma keyword CLIPPED clipRect
#pragma keyword MASKED maskTexture
#include "include/common.glsl"

VARYING vec4 paint;
VARYING vec2 uv;
VARYING vec2 point;

#ifdef VERTEX
void main() {
    paint = inColor;
    uv = inUv0;
    point = inPosition.xy;
    gl_Position = ToClip(ToWorld(inPosition));
}
#else
uniform sampler2D mainTexture;
uniform sampler2D alphaPage; // white with its alpha, read where u is alphaPageU or more
uniform float alphaPageU;     // 0 when the batch has no alpha page
uniform vec4 clipRect; // centre and half size
uniform float clipRadius;
uniform sampler2D maskTexture;
uniform vec4 maskRect; // corner and size
uniform vec4 maskUv;

void main() {
    // A triangle's corners all read the one texture or all the other, so each triangle takes one branch.
    if (alphaPageU > 0.0 && uv.x >= alphaPageU) {
        outColor = paint * texture(alphaPage, uv - vec2(alphaPageU, 0.0));
    } else {
        outColor = paint * texture(mainTexture, uv);
    }
#ifdef CLIPPED
    vec2 corner = abs(point - clipRect.xy) - clipRect.zw + clipRadius;
    float outside = length(max(corner, 0.0)) + min(max(corner.x, corner.y), 0.0) - clipRadius;
    outColor.a *= clamp(0.5 - outside / length(dFdx(point)), 0.0, 1.0);
#endif
#ifdef MASKED
    vec2 inMask = (point - maskRect.xy) / maskRect.zw;
    vec2 inside = step(0.0, inMask) * step(inMask, vec2(1.0));
    outColor.a *= inside.x * inside.y * texture(maskTexture, maskUv.xy + inMask * maskUv.zw).a;
#endif
}
#endif
