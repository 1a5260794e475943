/// The sun's shadow on the device: a depth picture of the casters near the camera, seen along the light.
#pragma once

namespace sitework::engine {

/// A depth texture that compares, and the framebuffer that draws into it.
class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Makes the map `resolution` texels square if it is not, binds it for drawing and clears it.
    void BeginDrawing(int resolution);
    unsigned Texture() const { return texture; }
    /// Gives the map's memory back, while shadows are off; the next drawing makes it again.
    void Release();

private:
    int size = 0;
    unsigned texture = 0;
    unsigned framebuffer = 0;
};

} // namespace sitework::engine
