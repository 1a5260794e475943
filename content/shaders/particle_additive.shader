// Sparks and the halos of lamps, which only add light.
#pragma blend additive
#define ADDITIVE
#include "include/particle_surface.glsl"
