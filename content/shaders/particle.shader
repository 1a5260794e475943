// Dust, smoke and spray, which darken with the day.
#pragma blend alpha
#include "include/particle_surface.glsl"
