/// What the instanced renderers' tests read of a camera: how many copies each draw of its buffers makes.
#pragma once

#include "engine/rendering/recorded_draws.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/command_buffer.h"

#include <cstddef>
#include <vector>

namespace sitework::test {

/// The copies of each draw of the camera's command buffers, in their order.
inline std::vector<std::size_t> InstancesOfEachDraw(const Camera& camera) {
    std::vector<std::size_t> sizes;
    for (const Camera::AttachedBuffer& attached : camera.CommandBuffers()) {
        for (const engine::RecordedDraw& draw : attached.buffer->Draws().Draws()) {
            sizes.push_back(draw.matrixCount);
        }
    }
    return sizes;
}

} // namespace sitework::test
