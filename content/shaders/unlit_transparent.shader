// Markers, faders and debug lines: unlit, blended and seen from both sides.
#pragma queue transparent
#pragma blend alpha
#pragma depth_write off
#pragma cull off
#include "include/unlit_surface.glsl"
