// Draws canvas draw lists: one draw call for each batch, with its texture, clip and mask; keeps on the device the
// lists that are drawn unchanged frame after frame.
#include "engine/rendering/canvas_drawer.h"

#include "engine/rendering/canvas_draw_list.h"
#include "engine/rendering/draw_submitter.h"
#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/mesh_pages.h"
#include "engine/rendering/gpu/vertex_layout.h"
#include "engine/system/window.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/shader.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <utility>

namespace sitework::engine {

namespace {

/// A vertex array that reads the canvas vertices and one placement for the whole draw; left bound.
VertexArray MakeVertexArray() {
    VertexArray array;
    glGenVertexArrays(1, &array.name);
    array.Bind();
    for (const int stream : {VertexLayout::kPosition, VertexLayout::kUv0, VertexLayout::kColor}) {
        glEnableVertexAttribArray(stream);
    }
    for (int row = 0; row < 4; ++row) {
        glEnableVertexAttribArray(VertexLayout::kModelRows + row);
        glVertexAttribDivisor(VertexLayout::kModelRows + row, 1);
    }
    return array;
}

/// Points the bound vertex array at the placement in the bound array buffer.
void PointRows(std::size_t at) {
    for (int row = 0; row < 4; ++row) {
        glVertexAttribPointer(VertexLayout::kModelRows + row, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(at + row * sizeof(Vector4)));
    }
}

/// Points the bound vertex array at the vertices in the bound array buffer.
void PointVertices(std::size_t at) {
    glVertexAttribPointer(VertexLayout::kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex),
                          reinterpret_cast<const void*>(at + offsetof(CanvasVertex, position)));
    glVertexAttribPointer(VertexLayout::kUv0, 2, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex),
                          reinterpret_cast<const void*>(at + offsetof(CanvasVertex, uv)));
    glVertexAttribPointer(VertexLayout::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(CanvasVertex),
                          reinterpret_cast<const void*>(at + offsetof(CanvasVertex, color)));
}

const PropertyId kMainTexture("mainTexture");
const PropertyId kAlphaPage("alphaPage");
const PropertyId kAlphaPageFrom("alphaPageU");
const PropertyId kClipRect("clipRect");
const PropertyId kClipRadius("clipRadius");
const PropertyId kMaskTexture("maskTexture");
const PropertyId kMaskRect("maskRect");
const PropertyId kMaskUv("maskUv");

} // namespace

CanvasDrawer::CanvasDrawer()
    // Whole vertices and whole placements, so that a place in a stream is a number of them.
    : vertices(GL_ARRAY_BUFFER, sizeof(CanvasVertex)),
      indices(GL_ELEMENT_ARRAY_BUFFER, sizeof(std::uint32_t)),
      instances(GL_ARRAY_BUFFER, sizeof(InstanceData)),
      standard(std::make_shared<Material>(Shader::Find("canvas"))) {
    if (GpuDevice::Offers("GL_EXT_base_instance")) {
        drawFromVertex = reinterpret_cast<DrawElementsFromVertexAndCopy>(
            Window::DeviceFunction("glDrawElementsInstancedBaseVertexBaseInstanceEXT"));
    }
    vertexArray = MakeVertexArray();
    if (drawFromVertex) {
        // A buffer keeps its name when it grows, so the pointers hold for good.
        glBindBuffer(GL_ARRAY_BUFFER, instances.Name());
        PointRows(0);
        glBindBuffer(GL_ARRAY_BUFFER, vertices.Name());
        PointVertices(0);
        // So do the shared storage's buffers when they are made anew.
        shared.array = MakeVertexArray();
        glGenBuffers(1, &shared.vertexBuffer);
        glGenBuffers(1, &shared.indexBuffer);
        glGenBuffers(1, &shared.instanceBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, shared.instanceBuffer);
        PointRows(0);
        glBindBuffer(GL_ARRAY_BUFFER, shared.vertexBuffer);
        PointVertices(0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shared.indexBuffer);
    }
    VertexArray::Unbind();
}

CanvasDrawer::~CanvasDrawer() {
    for (Kept& entry : kept) {
        Release(entry);
    }
    vertexArray.Delete();
    if (shared.array.name != 0) {
        shared.array.Delete();
        glDeleteBuffers(1, &shared.vertexBuffer);
        glDeleteBuffers(1, &shared.indexBuffer);
        glDeleteBuffers(1, &shared.instanceBuffer);
    }
}

void CanvasDrawer::Release(Kept& entry) {
    // A list in the shared storage leaves its places there until the storage is made anew.
    if (entry.vertexArray.name == 0) {
        return;
    }
    entry.vertexArray.Delete();
    glDeleteBuffers(1, &entry.vertexBuffer);
    glDeleteBuffers(1, &entry.indexBuffer);
    entry.vertexBuffer = entry.indexBuffer = 0;
}

void CanvasDrawer::Append(Kept& entry, const CanvasDrawList& list) {
    entry.firstVertex = shared.vertexEnd;
    entry.firstIndex = shared.indexEnd;
    entry.copy = shared.copyEnd;
    // Past the last places taken, which no draw sent reads.
    glBindBuffer(GL_COPY_WRITE_BUFFER, shared.vertexBuffer);
    WriteUnread(GL_COPY_WRITE_BUFFER, entry.firstVertex * sizeof(CanvasVertex),
                std::as_bytes(std::span(list.vertices)));
    glBindBuffer(GL_COPY_WRITE_BUFFER, shared.indexBuffer);
    WriteUnread(GL_COPY_WRITE_BUFFER, entry.firstIndex * sizeof(std::uint32_t), std::as_bytes(std::span(list.indices)));
    glBindBuffer(GL_COPY_WRITE_BUFFER, shared.instanceBuffer);
    WriteUnread(GL_COPY_WRITE_BUFFER, entry.copy * sizeof(InstanceData), std::as_bytes(std::span(&entry.instance, 1)));
    GpuDevice::CountChange(3);
    shared.vertexEnd += list.vertices.size();
    shared.indexEnd += list.indices.size();
    ++shared.copyEnd;
}

void CanvasDrawer::Share(Kept& entry, const CanvasDrawList& list) {
    if (shared.vertexEnd + list.vertices.size() <= shared.vertexRoom &&
        shared.indexEnd + list.indices.size() <= shared.indexRoom && shared.copyEnd < shared.copyRoom) {
        Append(entry, list);
        return;
    }
    // New storage with room for the lists still kept twice over, this one among them; the draws already sent keep
    // the old one for as long as they need it.
    std::vector<std::pair<Kept*, std::shared_ptr<const CanvasDrawList>>> live;
    std::size_t vertexCount = 0;
    std::size_t indexCount = 0;
    for (Kept& other : kept) {
        if (auto held = other.list.lock(); held && other.vertexArray.name == 0) {
            vertexCount += held->vertices.size();
            indexCount += held->indices.size();
            live.emplace_back(&other, std::move(held));
        }
    }
    constexpr std::size_t kLeastVertices = 4096;
    constexpr std::size_t kLeastCopies = 64;
    shared.vertexRoom = std::max(kLeastVertices, 2 * vertexCount);
    shared.indexRoom = std::max(kLeastVertices * 3 / 2, 2 * indexCount);
    shared.copyRoom = std::max(kLeastCopies, 2 * live.size());
    const auto renew = [](unsigned buffer, std::size_t bytes) {
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STATIC_DRAW);
    };
    renew(shared.vertexBuffer, shared.vertexRoom * sizeof(CanvasVertex));
    renew(shared.indexBuffer, shared.indexRoom * sizeof(std::uint32_t));
    renew(shared.instanceBuffer, shared.copyRoom * sizeof(InstanceData));
    GpuDevice::CountChange(3);
    shared.vertexEnd = shared.indexEnd = shared.copyEnd = 0;
    for (const auto& [other, held] : live) {
        Append(*other, *held);
    }
}

void CanvasDrawer::EndFrame(const FrameFence& fence) {
    lastAlphaPage.reset();
    vertices.EndFrame(fence);
    indices.EndFrame(fence);
    instances.EndFrame(fence);
    std::erase_if(kept, [this](Kept& entry) {
        const bool gone = !entry.drawn || entry.list.expired();
        if (gone) {
            Release(entry);
        }
        entry.drawn = false;
        return gone;
    });
    streamedBefore = std::move(streamed);
    streamed.clear();
}

CanvasDrawer::Kept* CanvasDrawer::Find(const CanvasDrawList& list) {
    // A list that lives on holds its address, so an entry whose list is still there is that list's.
    const auto found = std::find_if(kept.begin(), kept.end(),
                                    [&](const Kept& entry) { return entry.key == &list && !entry.list.expired(); });
    return found != kept.end() ? &*found : nullptr;
}

CanvasDrawer::Sent CanvasDrawer::Send(const std::shared_ptr<const CanvasDrawList>& list, const InstanceData& instance) {
    const auto wasStreamed = [&](const std::vector<std::weak_ptr<const CanvasDrawList>>& lists) {
        return std::ranges::any_of(
            lists, [&](const std::weak_ptr<const CanvasDrawList>& drawn) { return drawn.lock() == list; });
    };
    if (Kept* entry = Find(*list)) {
        entry->drawn = true;
        if (entry->vertexArray.name == 0) {
            shared.array.Bind();
            if (std::memcmp(&entry->instance, &instance, sizeof(InstanceData)) != 0) {
                // The draws already sent may still read the placement there: a write that the device orders.
                entry->instance = instance;
                glBindBuffer(GL_COPY_WRITE_BUFFER, shared.instanceBuffer);
                glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(entry->copy * sizeof(InstanceData)),
                                sizeof(InstanceData), &instance);
                GpuDevice::CountChange();
                GpuDevice::CountUpload();
            }
            return {entry->firstIndex * sizeof(std::uint32_t), entry->firstVertex, entry->copy};
        }
        entry->vertexArray.Bind();
        if (std::memcmp(&entry->instance, &instance, sizeof(InstanceData)) != 0) {
            entry->instance = instance;
            glBindBuffer(GL_ARRAY_BUFFER, entry->vertexBuffer);
            glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(InstanceData), &instance);
            GpuDevice::CountChange();
            GpuDevice::CountUpload();
        }
        return {};
    }
    if (wasStreamed(streamedBefore)) {
        // Drawn as it is for a second frame: from now on it stays on the device, in the storage that the kept lists
        // share where the device draws from a given vertex, else with a vertex array of its own.
        Kept& made = kept.emplace_back(Kept{.list = list, .key = list.get(), .instance = instance, .drawn = true});
        if (drawFromVertex) {
            Share(made, *list);
            shared.array.Bind();
            return {made.firstIndex * sizeof(std::uint32_t), made.firstVertex, made.copy};
        }
        made.vertexArray = MakeVertexArray();
        const std::size_t vertexBytes = list->vertices.size() * sizeof(CanvasVertex);
        glGenBuffers(1, &made.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, made.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(InstanceData) + vertexBytes), nullptr,
                     GL_STATIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(InstanceData), &instance);
        glBufferSubData(GL_ARRAY_BUFFER, sizeof(InstanceData), static_cast<GLsizeiptr>(vertexBytes),
                        list->vertices.data());
        PointRows(0);
        PointVertices(sizeof(InstanceData));
        glGenBuffers(1, &made.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, made.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->indices.size() * sizeof(std::uint32_t)),
                     list->indices.data(), GL_STATIC_DRAW);
        GpuDevice::CountChange(10);
        GpuDevice::CountUpload();
        GpuDevice::CountUpload();
        return {};
    }
    // The streams take the list where there is room: the draw starts there, or the vertex array is pointed there.
    streamed.push_back(list);
    vertexArray.Bind();
    const std::size_t instanceAt = instances.Write(std::span(&instance, 1));
    const std::size_t vertexAt = vertices.Write(std::span(list->vertices));
    const std::size_t indexAt = indices.Write(std::span(list->indices));
    if (drawFromVertex) {
        return {indexAt, vertexAt / sizeof(CanvasVertex), instanceAt / sizeof(InstanceData)};
    }
    // Each pointer reads the buffer that is bound when it is set.
    glBindBuffer(GL_ARRAY_BUFFER, instances.Name());
    PointRows(instanceAt);
    glBindBuffer(GL_ARRAY_BUFFER, vertices.Name());
    PointVertices(vertexAt);
    GpuDevice::CountChange(7);
    return {indexAt};
}

void CanvasDrawer::Draw(const std::shared_ptr<const CanvasDrawList>& drawn, const Matrix4x4& placement,
                        const FrameUniforms& frame, DrawSubmitter& submitter) {
    const CanvasDrawList& list = *drawn;
    if (list.batches.empty() || list.indices.empty()) {
        return;
    }
    if (list.beforeDraw) {
        list.beforeDraw();
        // It may have drawn, leaving the device otherwise than the submitter knows it; else the program and state
        // of the list before stand for this one too.
        submitter.Reset();
    }
    submitter.SetFrame(frame);
    const Sent sent = Send(drawn, ToInstance(placement, Vector4::One()));

    for (const CanvasBatch& batch : list.batches) {
        values.Clear();
        if (batch.texture) {
            values.SetTexture(kMainTexture, batch.texture);
        }
        if (batch.alphaPage) {
            lastAlphaPage = batch.alphaPage;
            values.SetFloat(kAlphaPageFrom, kAlphaPageU);
        }
        if (lastAlphaPage) {
            // A batch without one does not read it, so the last one stays bound rather than one more change.
            values.SetTexture(kAlphaPage, lastAlphaPage);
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
        const DrawTime timed;
        const auto* firstIndex = reinterpret_cast<const void*>(sent.indexAt + batch.firstIndex * sizeof(std::uint32_t));
        if (drawFromVertex) {
            drawFromVertex(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT, firstIndex, 1,
                           static_cast<GLint>(sent.firstVertex), static_cast<GLuint>(sent.firstCopy));
        } else {
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT, firstIndex,
                                    1);
        }
    }
    // The vertex array stays bound: the next list drawn from the same one binds nothing.
}

} // namespace sitework::engine
