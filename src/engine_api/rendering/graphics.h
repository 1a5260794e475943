/// Drawing without a renderer component.
#pragma once

#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/rect.h"
#include "engine_api/objects/ref.h"
#include "engine_api/rendering/shadow_casting_mode.h"

#include <memory>
#include <span>

namespace sitework {

class Camera;
class Material;
class MaterialPropertyBlock;
class Mesh;
class PixelTexture;
class Texture;

struct DrawOptions {
    int layer = 0;
    Ref<Camera> camera; ///< Unset for every camera.
    int subMesh = 0;
    const MaterialPropertyBlock* properties = nullptr; ///< Copied by the call.
    ShadowCastingMode shadows = ShadowCastingMode::On;
    bool receiveShadows = true;
};

/// A block of pixels in one slice of a texture.
struct TextureRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int slice = 0;
};

class Graphics {
public:
    /// Draws in this frame only, culled, sorted and lit as a renderer would be. Needs a mesh and a material to draw.
    static void DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                         std::shared_ptr<const Material> material, const DrawOptions& options = {});

    /// The same for many copies, which are culled as one. A vector array among the properties, named as the shader's
    /// instance vector, gives each copy its own element.
    static void DrawMeshInstanced(std::shared_ptr<const Mesh> mesh, std::span<const Matrix4x4> matrices,
                                  std::shared_ptr<const Material> material, const DrawOptions& options = {});

    /// Draws at once with the material of the last `Material::SetPass`. Works only inside a camera's render callbacks.
    static void DrawMeshNow(const Mesh& mesh, const Matrix4x4& matrix, int subMesh = 0);

    /// Makes the device's copy of the mesh now, where there is a device, rather than at its first draw: a mesh kept
    /// on the device only lets its streams go at once, though it may not be seen for a while.
    static void SendToDevice(const Mesh& mesh);

    /// Likewise, a rectangle of the viewport, which runs from (0, 0) at the bottom left to (1, 1).
    static void DrawViewportQuadNow(const Rect& area = {0, 0, 1, 1});

    /// Gives back at once a shadow map that the present quality settings do not ask for, as one that a render of
    /// its own drew at another size, where the next frame would give it back only as it begins.
    static void FitShadowsToQuality();

    /// Copies pixels, also out of a render texture. They show without `Apply`, and a later one does not undo them.
    static void CopyTexture(const Texture& source, const TextureRegion& region, PixelTexture& destination, int x = 0,
                            int y = 0, int slice = 0);
};

} // namespace sitework
