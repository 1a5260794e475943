/// What is queued for the frame's picture from outside the scene: draws with their matrices, the screen's overlays
/// and the canvases in the world. What was queued for a frame stays until something is queued for the next, so that
/// a picture taken after the frame still shows it.
#pragma once

#include "engine/rendering/canvas_draw_list.h"
#include "engine/rendering/recorded_draws.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/objects/ref.h"
#include "engine_api/rendering/shadow_casting_mode.h"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace sitework {
class Camera;
class Material;
class Mesh;
struct DrawOptions;
} // namespace sitework

namespace sitework::engine {

class FrameQueues {
public:
    struct QueuedDraw {
        RecordedDraw draw;
        int layer = 0;
        Ref<Camera> camera;
        ShadowCastingMode shadows = ShadowCastingMode::On;
        bool receiveShadows = true;
    };
    struct QueuedCanvas {
        std::shared_ptr<const CanvasDrawList> list;
        Matrix4x4 matrix;
        int order = 0;
        int layer = 0;
        std::size_t sequence = 0;
    };

    void QueueDraw(std::shared_ptr<const Mesh> mesh, std::span<const Matrix4x4> matrices,
                   std::shared_ptr<const Material> material, const DrawOptions& options, bool instanced);
    void QueueOverlay(std::shared_ptr<const CanvasDrawList> list, int order, const Matrix4x4& toPixels);
    void QueueWorldCanvas(std::shared_ptr<const CanvasDrawList> list, const Matrix4x4& toWorld, int layer, int order);

    /// Before a frame draws: what the last one showed goes.
    void ForgetIfShown() {
        if (shown) {
            ForgetShown();
        }
    }
    /// After a frame drew: what it showed goes with the next thing queued.
    void MarkShown() { shown = true; }

    /// The draws of this frame; the others keep their storage.
    std::span<const QueuedDraw> Draws() const { return {draws.data(), drawCount}; }
    const std::vector<Matrix4x4>& Matrices() const { return drawMatrices; }
    std::vector<QueuedCanvas>& Overlays() { return overlays; }
    std::vector<QueuedCanvas>& WorldCanvases() { return worldCanvases; }

private:
    void ForgetShown();

    std::vector<QueuedDraw> draws;
    std::size_t drawCount = 0; ///< Those of this frame; the others keep their storage.
    std::vector<Matrix4x4> drawMatrices;
    std::vector<QueuedCanvas> overlays;
    std::vector<QueuedCanvas> worldCanvases;
    bool shown = false;
};

} // namespace sitework::engine
