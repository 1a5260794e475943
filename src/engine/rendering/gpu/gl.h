/// The OpenGL ES 3 interface, for the files of the renderer that talk to the device.
#pragma once

#include <GLES3/gl3.h>

/// From GL_EXT_texture_filter_anisotropic, which is used only where the device offers it.
#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif

namespace sitework::engine {

/// From GL_EXT_base_instance, looked up only where the device offers it: instanced draws that start at a given copy
/// of the instance streams, and at a given vertex too.
using DrawElementsFromCopy = void(GL_APIENTRY*)(GLenum mode, GLsizei count, GLenum type, const void* indices,
                                                GLsizei copies, GLuint firstCopy);
using DrawElementsFromVertexAndCopy = void(GL_APIENTRY*)(GLenum mode, GLsizei count, GLenum type, const void* indices,
                                                         GLsizei copies, GLint firstVertex, GLuint firstCopy);

} // namespace sitework::engine
