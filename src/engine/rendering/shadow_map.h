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
    /// Texels along a side; 0 while the map holds no memory.
    int Size() const { return size; }
    /// Gives the map's memory back; the next drawing makes it again. The map is let go of by its framebuffer, and by
    /// every texture unit in the driver's release: the driver keeps a texture that something still holds, deleted or
    /// not.
    void Release();

private:
    int size = 0;
    unsigned texture = 0;
    unsigned framebuffer = 0;
    unsigned standIn = 0; ///< A depth texel held by the framebuffer while the map holds no memory.
};

} // namespace sitework::engine
