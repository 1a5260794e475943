// The standard surface, seen through: glass, water and ghosts of things to be built.
#pragma queue transparent
#pragma blend alpha
#pragma depth_write off
#define TRANSPARENT
#include "include/lit_surface.glsl"
