// The graphics device as the renderer sees it: whether there is one, and which one it is.
#include "engine/rendering/gpu/gpu_device.h"

#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/mesh_pages.h"
#include "engine/rendering/gpu/vertex_layout.h"
#include "engine/system/window.h"

#include <fmt/format.h>

namespace sitework::engine {

namespace {

/// Lives as long as the program: numbers must never repeat, or a resource from a stopped engine would look valid.
int lastNumber = 0;
int currentNumber = 0;

/// What a vertex has when its mesh lacks a stream.
void SetMissingStreamValues() {
    glVertexAttrib4f(VertexLayout::kNormal, 0, 1, 0, 0);
    glVertexAttrib4f(VertexLayout::kTangent, 1, 0, 0, 1);
    glVertexAttrib4f(VertexLayout::kColor, 1, 1, 1, 1);
    for (int channel = 0; channel < VertexLayout::kUvChannels; ++channel) {
        glVertexAttrib4f(VertexLayout::kUv0 + channel, 0, 0, 0, 1);
    }
}

} // namespace

int GpuDevice::Current() {
    return Window::HasContext() ? currentNumber : 0;
}

void GpuDevice::Require() {
    const bool hadContext = Window::HasContext();
    Window::RequireContext();
    if (hadContext && currentNumber != 0) {
        return;
    }
    int major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (major < 3) {
        throw WindowError(fmt::format("the graphics driver offers OpenGL ES {}, and the game needs 3", major));
    }
    currentNumber = ++lastNumber;
    // What was bound on the device before says nothing of this one, which may give out the same names.
    VertexArray::Forget();
    SetMissingStreamValues();
    // Front faces wind clockwise on the screen, as they do in the left-handed world.
    glFrontFace(GL_CW);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

void GpuDevice::Forget() {
    currentNumber = 0;
}

int GpuDevice::MaxSamples() {
    // Asked once a context: a query may wait for the driver to catch up with every call before it.
    static int askedOf = 0;
    static int samples = 0;
    if (askedOf != Current()) {
        askedOf = Current();
        samples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &samples);
    }
    return samples;
}

bool GpuDevice::Offers(std::string_view extension) {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions) {
        return false;
    }
    // A whole name of the list, not the start of a longer one.
    const std::string_view all(extensions);
    for (std::size_t at = all.find(extension); at != std::string_view::npos; at = all.find(extension, at + 1)) {
        const std::size_t end = at + extension.size();
        if ((at == 0 || all[at - 1] == ' ') && (end == all.size() || all[end] == ' ')) {
            return true;
        }
    }
    return false;
}

} // namespace sitework::engine
