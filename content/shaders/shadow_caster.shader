// The depth of what throws a shadow, seen from the sun. Every opaque surface draws with it into the shadow map.
#include "include/common.glsl"

#ifdef VERTEX
void main() {
    gl_Position = ToClip(ToWorld(inPosition));
}
#else
void main() {
    outColor = vec4(1.0);
}
#endif
