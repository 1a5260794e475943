// A mesh's buffers on the graphics device, refreshed when the mesh has changed since they were filled.
#include "engine/rendering/gpu/gpu_mesh.h"

#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/vertex_layout.h"
#include "engine/rendering/gpu/vertex_streams.h"
#include "engine_api/rendering/mesh.h"

#include <array>
#include <optional>
#include <span>
#include <tuple>

namespace sitework::engine {

GpuMesh::GpuMesh() : device(GpuDevice::Current()) {}

GpuMesh::~GpuMesh() {
    if (device != GpuDevice::Current()) {
        return;
    }
    LeavePage();
    Disown();
}

void GpuMesh::Own() {
    if (ownArray.name != 0) {
        return;
    }
    glGenVertexArrays(1, &ownArray.name);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    ownArray.Bind();
    for (int row = 0; row < 4; ++row) {
        glEnableVertexAttribArray(VertexLayout::kModelRows + row);
        glVertexAttribDivisor(VertexLayout::kModelRows + row, 1);
    }
}

void GpuMesh::Disown() {
    if (ownArray.name == 0) {
        return;
    }
    ownArray.Delete();
    ownArray = {};
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
    vertexBuffer = indexBuffer = 0;
}

void GpuMesh::LeavePage() {
    if (page) {
        page->Give(place);
        page.reset();
    }
}

MeshStreams::MeshStreams()
    : vertices(GL_ARRAY_BUFFER, sizeof(Vector4)), indices(GL_ELEMENT_ARRAY_BUFFER, sizeof(int)) {}

void MeshStreams::EndFrame(const FrameFence& fence) {
    vertices.EndFrame(fence);
    indices.EndFrame(fence);
    MeshPages::EndFrame(fence);
    ++frame;
}

GpuMesh& GpuMesh::Of(const Mesh& mesh, MeshStreams& streams) {
    GpuMesh& copy = mesh.Gpu().On<GpuMesh>(GpuDevice::Current());
    if (copy.revision != mesh.Revision()) {
        // Changed again by the frame after its last upload, it is likely to change every frame; by the frame after
        // that, with no draw between, it is one of two meshes that take turns, each filled while the other shows.
        const bool changesEachDraw = copy.uploadedFrame + 1 >= streams.frame ||
                                     (copy.uploadedFrame + 2 == streams.frame && copy.drawnFrame == copy.uploadedFrame);
        if (changesEachDraw) {
            copy.Stream(mesh, streams);
        } else {
            copy.Upload(mesh);
        }
        copy.uploadedFrame = streams.frame;
    } else if (copy.streamed && !copy.StreamedHolds(streams)) {
        // Unchanged since it was streamed, in an earlier frame or before the streams grew: it has storage of its
        // own again.
        copy.Upload(mesh);
    }
    copy.drawnFrame = streams.frame;
    return copy;
}

void GpuMesh::Send(const Mesh& mesh) {
    GpuMesh& copy = mesh.Gpu().On<GpuMesh>(GpuDevice::Current());
    if (copy.revision != mesh.Revision()) {
        copy.Upload(mesh);
    }
}

bool GpuMesh::StreamedHolds(const MeshStreams& streams) const {
    return uploadedFrame == streams.frame && vertexGeneration == streams.vertices.Generation() &&
           indexGeneration == streams.indices.Generation();
}

void GpuMesh::Stream(const Mesh& mesh, MeshStreams& streams) {
    revision = mesh.Revision();
    streamed = true;
    std::vector<std::byte>& bytes = streams.staging;
    bytes.clear();
    // Where each stream that the mesh has starts among the bytes written.
    std::array<std::optional<std::size_t>, kVertexStreams.size()> offsets{};
    for (std::size_t stream = 0; stream < kVertexStreams.size(); ++stream) {
        if (HasStream(mesh, stream)) {
            const std::span<const std::byte> data = StreamBytes(mesh, stream);
            offsets[stream] = bytes.size();
            bytes.insert(bytes.end(), data.begin(), data.end());
        }
    }

    LeavePage();
    Own();
    ownArray.Bind();
    const std::size_t base = streams.vertices.Write(std::span<const std::byte>(bytes));
    for (std::size_t stream = 0; stream < kVertexStreams.size(); ++stream) {
        if (offsets[stream]) {
            kVertexStreams[stream].Point(base + *offsets[stream]);
        } else {
            glDisableVertexAttribArray(kVertexStreams[stream].location);
        }
    }
    // Written while the vertex array is bound, the index stream becomes its index buffer.
    indexBase = streams.indices.Write(std::span<const int>(mesh.Triangles()));
    vertexGeneration = streams.vertices.Generation();
    indexGeneration = streams.indices.Generation();
    VertexArray::Unbind();
}

void GpuMesh::Upload(const Mesh& mesh) {
    // A mesh kept on the device only is read for this copy, and let go once the copy holds it.
    mesh.HoldForCopy();
    // A new place, as the device may still read the old one for the draws already sent.
    LeavePage();
    if (auto found = MeshPages::Find(mesh)) {
        revision = mesh.Revision();
        streamed = false;
        std::tie(page, place) = std::move(*found);
        page->Fill(place, mesh);
        Disown();
    } else {
        Place(mesh);
    }
    mesh.LetGoOfStreams();
}

void GpuMesh::Place(const Mesh& mesh) {
    revision = mesh.Revision();
    streamed = false;
    indexBase = 0;
    std::size_t bytes = 0;
    for (std::size_t stream = 0; stream < kVertexStreams.size(); ++stream) {
        bytes += HasStream(mesh, stream) ? StreamBytes(mesh, stream).size() : 0;
    }

    Own();
    ownArray.Bind();
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STATIC_DRAW);
    std::size_t offset = 0;
    for (std::size_t stream = 0; stream < kVertexStreams.size(); ++stream) {
        const VertexStream& kind = kVertexStreams[stream];
        if (!HasStream(mesh, stream)) {
            glDisableVertexAttribArray(kind.location);
            continue;
        }
        const std::span<const std::byte> data = StreamBytes(mesh, stream);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(data.size()),
                        data.data());
        GpuDevice::CountUpload();
        kind.Point(offset);
        offset += data.size();
    }

    // Mesh indices are never negative, so they pass as unsigned.
    const std::vector<int>& indices = mesh.Triangles();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(int)), indices.data(),
                 GL_STATIC_DRAW);
    GpuDevice::CountUpload();
    VertexArray::Unbind();
}

void GpuMesh::Bind(unsigned instanceBuffer, std::size_t instanceOffset) const {
    VertexArray& array = page ? page->Array() : ownArray;
    array.Bind();
    // A buffer keeps its name when it grows, so the rows still read it.
    if (instanceBuffer == array.rowsBuffer && instanceOffset == array.rowsOffset) {
        return;
    }
    array.rowsBuffer = instanceBuffer;
    array.rowsOffset = instanceOffset;
    GpuDevice::CountChange(5);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (int row = 0; row < 4; ++row) {
        glVertexAttribPointer(VertexLayout::kModelRows + row, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(instanceOffset + row * sizeof(Vector4)));
    }
}

} // namespace sitework::engine
