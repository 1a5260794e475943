/// Batched 2-D geometry: what a canvas, or any other interface, hands to the renderer.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/rect.h"
#include "engine_api/math/vector2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sitework {
class Material;
class Texture;
} // namespace sitework

namespace sitework::engine {

struct CanvasVertex {
    Vector2 position;
    Vector2 uv;    ///< v runs upwards.
    Color32 color; ///< sRGB with straight alpha; multiplies the texture.
};

/// How far a vertex's u is moved to read a batch's `alphaPage`.
inline constexpr float kAlphaPageU = 2;

/// One draw call: a run of triangles of either winding. Rectangles are in the space of the vertices.
struct CanvasBatch {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::shared_ptr<Texture> texture; ///< None is white. An `Alpha8` texture is white with that alpha.
    /// A second texture, white with its alpha, read where u is `kAlphaPageU` or more, at u less that: how a page of
    /// the canvas atlas's white pictures shares a call with its page in colour, whose u stays below 1.
    std::shared_ptr<Texture> alphaPage;
    std::shared_ptr<Material> material; ///< None is the standard canvas shader.
    std::optional<Rect> clip;           ///< Nothing shows outside it.
    float clipRadius = 0;               ///< Rounds the corners of `clip`, with a smooth edge.
    std::shared_ptr<Texture> mask;      ///< Its alpha, stretched over `maskRect`, multiplies the result.
    Rect maskRect;
    Rect maskUv{0, 0, 1, 1}; ///< The part of `mask` that is stretched.
};

struct CanvasDrawList {
    std::vector<CanvasVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<CanvasBatch> batches;
    std::function<void()> beforeDraw; ///< Called only when the list is really drawn, before its textures are read.
};

/// Draws the list over all cameras in this frame, lowest `order` first and otherwise in order of submission.
/// `toPixels` leads to screen pixels, with the origin at the bottom left. Call in or before
/// `EngineSystem::AfterLateUpdate`.
void SubmitOverlay(std::shared_ptr<const CanvasDrawList> list, int order = 0,
                   const Matrix4x4& toPixels = Matrix4x4::Identity());

/// Draws the list in this frame among the transparent objects of every camera that sees `layer`.
void SubmitWorldCanvas(std::shared_ptr<const CanvasDrawList> list, const Matrix4x4& toWorld, int layer, int order = 0);

} // namespace sitework::engine
