/// Draws canvas draw lists: one draw call for each batch, with its texture, clip and mask.
#pragma once

#include "engine/rendering/frame_uniforms.h"
#include "engine/rendering/gpu/stream_buffer.h"
#include "engine_api/rendering/material_property_block.h"

#include <memory>

namespace sitework {
class Material;
}

namespace sitework::engine {

class DrawSubmitter;
struct CanvasDrawList;

class CanvasDrawer {
public:
    CanvasDrawer();
    ~CanvasDrawer();
    CanvasDrawer(const CanvasDrawer&) = delete;
    CanvasDrawer& operator=(const CanvasDrawer&) = delete;

    /// `placement` takes the list's space to that of `frame.viewProjection`.
    void Draw(const CanvasDrawList& list, const Matrix4x4& placement, const FrameUniforms& frame,
              DrawSubmitter& submitter);
    /// The frame's writes to the device are all sent.
    void EndFrame();

private:
    unsigned vertexArray = 0;
    // Apart, as a write that grows a buffer leaves nothing of what it held before.
    StreamBuffer vertices;
    StreamBuffer indices;
    StreamBuffer instances;
    std::shared_ptr<Material> standard;
    /// The batch's own values, refilled for each.
    MaterialPropertyBlock values;
};

} // namespace sitework::engine
