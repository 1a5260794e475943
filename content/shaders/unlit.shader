// Solid colour that neither light nor fog changes.
#include "include/unlit_surface.glsl"
