// Stand-ins for small props seen from afar: the standard surface, left out nearer than `nearClip` metres.
#define NEAR_CLIP
#include "include/lit_surface.glsl"
