// The standard surface: sunlit, shadowed and fogged.
#include "include/lit_surface.glsl"
