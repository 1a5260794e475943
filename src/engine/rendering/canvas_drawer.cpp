// Draws canvas draw lists: one draw call for each batch, with its texture, clip and mask.
#include "engine/rendering/canvas_drawer.h"

#include "engine/rendering/canvas_draw_list.h"
#include "engine/rendering/draw_submitter.h"
#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/vertex_layout.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/shader.h"

#include <cstddef>

namespace sitework::engine {

namespace {

const PropertyId kMainTexture("mainTexture");
const PropertyId kClipRect("clipRect");
const PropertyId kClipRadius("clipRadius");
const PropertyId kMaskTexture("maskTexture");
const PropertyId kMaskRect("maskRect");
const PropertyId kMaskUv("maskUv");

} // namespace

CanvasDrawer::CanvasDrawer()
    : vertices(GL_ARRAY_BUFFER, sizeof(Vector4)),
      indices(GL_ELEMENT_ARRAY_BUFFER, sizeof(std::uint32_t)),
      instances(GL_ARRAY_BUFFER, sizeof(Vector4)),
      standard(std::make_shared<Material>(Shader::Find("canvas"))) {
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    for (const int stream : {VertexLayout::kPosition, VertexLayout::kUv0, VertexLayout::kColor}) {
        glEnableVertexAttribArray(stream);
    }
    for (int row = 0; row < 4; ++row) {
        glEnableVertexAttribArray(VertexLayout::kModelRows + row);
        glVertexAttribDivisor(VertexLayout::kModelRows + row, 1);
    }
    glBindVertexArray(0);
}

CanvasDrawer::~CanvasDrawer() {
    glDeleteVertexArrays(1, &vertexArray);
}

void CanvasDrawer::EndFrame() {
    vertices.EndFrame();
    indices.EndFrame();
    instances.EndFrame();
}

void CanvasDrawer::Draw(const CanvasDrawList& list, const Matrix4x4& placement, const FrameUniforms& frame,
                        DrawSubmitter& submitter) {
    if (list.batches.empty() || list.indices.empty()) {
        return;
    }
    if (list.beforeDraw) {
        list.beforeDraw();
    }
    submitter.Reset();
    submitter.SetFrame(frame);
    glBindVertexArray(vertexArray);
    // The streams take the list where there is room, so the vertex array is pointed at them for each list.
    const InstanceData instance = ToInstance(placement, Vector4::One());
    const std::size_t instanceAt = instances.Write(std::span(&instance, 1));
    for (int row = 0; row < 4; ++row) {
        glVertexAttribPointer(VertexLayout::kModelRows + row, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(instanceAt + row * sizeof(Vector4)));
    }
    const std::size_t vertexAt = vertices.Write(std::span(list.vertices));
    glVertexAttribPointer(VertexLayout::kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex),
                          reinterpret_cast<const void*>(vertexAt + offsetof(CanvasVertex, position)));
    glVertexAttribPointer(VertexLayout::kUv0, 2, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex),
                          reinterpret_cast<const void*>(vertexAt + offsetof(CanvasVertex, uv)));
    glVertexAttribPointer(VertexLayout::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(CanvasVertex),
                          reinterpret_cast<const void*>(vertexAt + offsetof(CanvasVertex, color)));
    const std::size_t indexAt = indices.Write(std::span(list.indices));
    GpuDevice::CountChange(7);

    for (const CanvasBatch& batch : list.batches) {
        values.Clear();
        if (batch.texture) {
            values.SetTexture(kMainTexture, batch.texture);
        }
        if (batch.clip) {
            const Rect& clip = *batch.clip;
            const Vector2 center = clip.Center();
            values.SetVector(kClipRect, {center.x, center.y, clip.width * 0.5f, clip.height * 0.5f});
            values.SetFloat(kClipRadius, std::min({batch.clipRadius, clip.width * 0.5f, clip.height * 0.5f}));
        }
        if (batch.mask) {
            values.SetTexture(kMaskTexture, batch.mask);
            values.SetVector(kMaskRect,
                             {batch.maskRect.x, batch.maskRect.y, batch.maskRect.width, batch.maskRect.height});
            values.SetVector(kMaskUv, {batch.maskUv.x, batch.maskUv.y, batch.maskUv.width, batch.maskUv.height});
        }
        const Material& material = batch.material ? *batch.material : *standard;
        // Each batch has values of its own, so the submitter must not take them for the last ones; the program and
        // the fixed state stay as they are when the next batch wants them too.
        submitter.ForgetValues();
        if (!submitter.UseMaterial(material, &values, false)) {
            continue;
        }
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(indexAt + batch.firstIndex * sizeof(std::uint32_t)), 1);
    }
    glBindVertexArray(0);
}

} // namespace sitework::engine
