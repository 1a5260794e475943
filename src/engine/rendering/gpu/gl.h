/// The OpenGL ES 3 interface, for the files of the renderer that talk to the device.
#pragma once

#include <GLES3/gl3.h>

/// From GL_EXT_texture_filter_anisotropic, which is used only where the device offers it.
#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif
