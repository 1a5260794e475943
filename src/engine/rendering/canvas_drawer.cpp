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

CanvasDrawer::CanvasDrawer() : standard(std::make_shared<Material>(Shader::Find("canvas"))) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glGenBuffers(1, &instanceBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glEnableVertexAttribArray(VertexLayout::kPosition);
    glVertexAttribPointer(VertexLayout::kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex),
                          reinterpret_cast<const void*>(offsetof(CanvasVertex, position)));
    glEnableVertexAttribArray(VertexLayout::kUv0);
    glVertexAttribPointer(VertexLayout::kUv0, 2, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex),
                          reinterpret_cast<const void*>(offsetof(CanvasVertex, uv)));
    glEnableVertexAttribArray(VertexLayout::kColor);
    glVertexAttribPointer(VertexLayout::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(CanvasVertex),
                          reinterpret_cast<const void*>(offsetof(CanvasVertex, color)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(InstanceData), nullptr, GL_DYNAMIC_DRAW);
    for (int row = 0; row < 4; ++row) {
        glEnableVertexAttribArray(VertexLayout::kModelRows + row);
        glVertexAttribPointer(VertexLayout::kModelRows + row, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(row * sizeof(Vector4)));
        glVertexAttribDivisor(VertexLayout::kModelRows + row, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBindVertexArray(0);
}

CanvasDrawer::~CanvasDrawer() {
    glDeleteVertexArrays(1, &vertexArray);
    const unsigned buffers[] = {vertexBuffer, indexBuffer, instanceBuffer};
    glDeleteBuffers(3, buffers);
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
    const InstanceData instance = ToInstance(placement, Vector4::One());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(instance), &instance);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(CanvasVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    GpuDevice::CountChange(3);
    GpuDevice::CountUpload();
    GpuDevice::CountUpload();
    GpuDevice::CountUpload();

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
                                reinterpret_cast<const void*>(batch.firstIndex * sizeof(std::uint32_t)), 1);
    }
    glBindVertexArray(0);
}

} // namespace sitework::engine
