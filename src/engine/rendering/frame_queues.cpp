// What is queued for the frame's picture from outside the scene, kept until the next frame's first queueing.
#include "engine/rendering/frame_queues.h"

#include "engine/rendering/draw_list.h"
#include "engine/rendering/shader_source.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/shader.h"

#include <algorithm>
#include <variant>

namespace sitework::engine {

// Resets only the count of `draws`, so the slots and the vectors inside them can be filled again
// without new allocations. A slot past `drawCount` still holds its old mesh and material until
// `QueueDraw` overwrites it.
void FrameQueues::ForgetShown() {
    drawCount = 0;
    drawMatrices.clear();
    overlays.clear();
    worldCanvases.clear();
    shown = false;
}

void FrameQueues::QueueDraw(std::shared_ptr<const Mesh> mesh, std::span<const Matrix4x4> matrices,
                            std::shared_ptr<const Material> material, const DrawOptions& options, bool instanced) {
    // Returns before `ForgetIfShown`, so a request with nothing to draw leaves the shown frame's
    // queue in place.
    if (!mesh || !material || matrices.empty()) {
        return;
    }
    ForgetIfShown();
    if (drawCount == draws.size()) {
        draws.emplace_back();
    }
    QueuedDraw& queued = draws[drawCount++];
    RecordedDraw& draw = queued.draw;
    // An index, not a pointer, because `drawMatrices` may move as it grows. After a draw of 3
    // matrices the next one starts at 3.
    draw.firstMatrix = drawMatrices.size();
    // Copies beyond `kMaxInstances` are dropped, and a draw that is not instanced takes only the
    // first matrix.
    draw.matrixCount = instanced ? std::min<std::size_t>(matrices.size(), DrawList::kMaxInstances) : 1;
    drawMatrices.insert(drawMatrices.end(), matrices.begin(), matrices.begin() + draw.matrixCount);
    draw.instanced = instanced;
    draw.subMesh = options.subMesh;
    // The slot may be a reused one, whose old values would otherwise show up in a draw without
    // properties.
    draw.properties.Clear();
    draw.copyInstances.clear();
    if (options.properties) {
        draw.properties = *options.properties;
        // Reads the shader before `material` is moved from below.
        const PropertyId instanceVector = material->GetShader()->Source().instanceVector;
        if (const auto* array = std::get_if<std::vector<Vector4>>(draw.properties.Find(instanceVector))) {
            draw.copyInstances = *array;
        }
    }
    draw.mesh = std::move(mesh);
    draw.material = std::move(material);
    queued.layer = options.layer;
    queued.camera = options.camera;
    queued.shadows = options.shadows;
    queued.receiveShadows = options.receiveShadows;
}

void FrameQueues::QueueOverlay(std::shared_ptr<const CanvasDrawList> list, int order, const Matrix4x4& toPixels) {
    ForgetIfShown();
    if (list) {
        // `sequence` is the list's size before the push: 0 for the first overlay, 1 for the
        // second. It keeps the order of arrival even if the list is sorted through `Overlays`.
        overlays.push_back({std::move(list), toPixels, order, 0, overlays.size()});
    }
}

void FrameQueues::QueueWorldCanvas(std::shared_ptr<const CanvasDrawList> list, const Matrix4x4& toWorld, int layer,
                                   int order) {
    ForgetIfShown();
    if (list) {
        // The aggregate takes order before layer, the reverse of this method's parameters.
        worldCanvases.push_back({std::move(list), toWorld, order, layer, worldCanvases.size()});
    }
}

} // namespace sitework::engine
