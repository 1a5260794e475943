// A mesh's buffers on the graphics device, refreshed when the mesh has changed since they were filled.
#include "engine/rendering/gpu/gpu_mesh.h"

#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/vertex_layout.h"
#include "engine/rendering/gpu/vertex_streams.h"
#include "engine_api/rendering/mesh.h"

#include <algorithm>
#include <array>
#include <functional>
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
        const bool changesEachDraw = copy.ChangesEachDraw(streams);
        const std::optional<MeshChanges> changes = mesh.ChangesSince(copy.revision);
        if (changes && (copy.kept || SentInPart(mesh, *changes, changesEachDraw))) {
            if (!copy.KeepsRoomFor(mesh)) {
                copy.Keep(mesh);
            }
            copy.Refresh(mesh, *changes, streams, changesEachDraw);
        } else if (changesEachDraw) {
            copy.Stream(mesh, streams);
        } else {
            copy.Upload(mesh);
        }
        copy.uploadedFrame = streams.frame;
    } else if (copy.kept && copy.uploadedFrame + kQuietFrames <= streams.frame) {
        // Unchanged for a while, it shares a page again.
        copy.Upload(mesh);
    } else if (copy.DrawsFromStreams() && !copy.StreamedHolds(streams)) {
        // Unchanged since it was streamed, in an earlier frame or before the streams grew: a kept mesh has its place
        // in its own buffers again, any other storage of its own.
        if (copy.kept) {
            copy.Refresh(mesh, MeshChanges{}, streams, false);
        } else {
            copy.Upload(mesh);
        }
    }
    copy.drawnFrame = streams.frame;
    return copy;
}

void GpuMesh::Send(const Mesh& mesh) {
    GpuMesh& copy = mesh.Gpu().On<GpuMesh>(GpuDevice::Current());
    if (copy.revision != mesh.Revision()) {
        copy.Upload(mesh);
        // Sent ahead of its draw: no vertex array stays bound for what else the caller does.
        VertexArray::Unbind();
    }
}

unsigned GpuMesh::ArrayOf(const Mesh& mesh) {
    const GpuMesh* copy = mesh.Gpu().Find<GpuMesh>(GpuDevice::Current());
    if (!copy) {
        return 0;
    }
    return copy->page ? copy->page->Array().name : copy->ownArray.name;
}

bool GpuMesh::ChangesEachDraw(const MeshStreams& streams) const {
    // Changed again by the frame after its last upload, it is likely to change every frame; by the frame after that,
    // with no draw between, it is one of two meshes that take turns, each filled while the other shows.
    return uploadedFrame + 1 >= streams.frame || (uploadedFrame + 2 == streams.frame && drawnFrame == uploadedFrame);
}

bool GpuMesh::StreamedHolds(const MeshStreams& streams) const {
    return uploadedFrame == streams.frame && vertexGeneration == streams.vertices.Generation() &&
           indexGeneration == streams.indices.Generation();
}

void GpuMesh::Stream(const Mesh& mesh, MeshStreams& streams) {
    revision = mesh.Revision();
    kept = false;
    held.fill(Held::Streamed);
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
}

void GpuMesh::Upload(const Mesh& mesh) {
    // A mesh kept on the device only is read for this copy, and let go once the copy holds it.
    mesh.HoldForCopy();
    // A new place, as the device may still read the old one for the draws already sent.
    LeavePage();
    if (auto found = MeshPages::Find(mesh)) {
        revision = mesh.Revision();
        kept = false;
        held.fill(Held::Nowhere);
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
    kept = false;
    held.fill(Held::Own);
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
}

namespace {

/// A part's range of changes, within its length now.
ElementRange Within(ElementRange range, std::size_t length) {
    range.end = std::min(range.end, length);
    return range.Empty() ? ElementRange{} : range;
}

} // namespace

bool GpuMesh::SentInPart(const Mesh& mesh, const MeshChanges& changes, bool changesEachDraw) {
    const std::size_t vertices = mesh.Vertices().size();
    if (vertices == 0) {
        return false;
    }
    std::size_t all = 0;
    std::size_t changed = 0;
    bool somePartStays = false;
    const auto add = [&](ElementRange range, std::size_t length, std::size_t bytes) {
        const std::size_t count = Within(range, length).Count();
        all += length * bytes;
        changed += count * bytes;
        somePartStays = somePartStays || (length != 0 && count == 0);
    };
    for (std::size_t stream = 0; stream < kVertexStreams.size(); ++stream) {
        if (HasStream(mesh, stream)) {
            add(changes.streams[stream], vertices, kVertexStreams[stream].bytes);
        }
    }
    add(changes.triangles, mesh.Triangles().size(), sizeof(int));
    return changesEachDraw ? somePartStays : 2 * changed <= all;
}

bool GpuMesh::KeepsRoomFor(const Mesh& mesh) const {
    // A mesh emptied for a while, as particles that have all gone, has no streams and keeps its place for them.
    const bool sameLayout = keptStreams == MeshPages::StreamsOf(mesh) || mesh.Vertices().empty();
    return kept && sameLayout && mesh.Vertices().size() <= vertexRoom && mesh.Triangles().size() <= indexRoom;
}

std::size_t GpuMesh::BlockOf(std::size_t stream) const {
    std::size_t block = 0;
    for (std::size_t before = 0; before < stream; ++before) {
        if (before == 0 || (keptStreams & (1u << (before - 1))) != 0) {
            block += kVertexStreams[before].bytes * vertexRoom;
        }
    }
    return block;
}

void GpuMesh::Keep(const Mesh& mesh) {
    LeavePage();
    Own();
    // Room for the mesh as it is; one that outgrows its room gets twice as much, so that a mesh that grows often
    // seldom needs new storage.
    const bool grows = kept && keptStreams == MeshPages::StreamsOf(mesh);
    const auto room = [grows](std::size_t needed, std::size_t had) {
        return grows && needed > had ? std::max(needed, 2 * had) : needed;
    };
    vertexRoom = room(mesh.Vertices().size(), vertexRoom);
    indexRoom = room(mesh.Triangles().size(), indexRoom);
    kept = true;
    keptStreams = MeshPages::StreamsOf(mesh);
    held.fill(Held::Nowhere);
    std::size_t bytes = 0;
    for (std::size_t stream = 0; stream < kVertexStreams.size(); ++stream) {
        bytes += HasStream(mesh, stream) ? kVertexStreams[stream].bytes * vertexRoom : 0;
    }
    // Fresh storage: the draws already sent keep the old one as long as they need it.
    glBindBuffer(GL_COPY_WRITE_BUFFER, vertexBuffer);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, indexBuffer);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(std::max<std::size_t>(indexRoom, 1) * sizeof(int)),
                 nullptr, GL_DYNAMIC_DRAW);
    ownArray.Bind();
    for (std::size_t stream = 0; stream < kVertexStreams.size(); ++stream) {
        if (!HasStream(mesh, stream)) {
            glDisableVertexAttribArray(kVertexStreams[stream].location);
        }
    }
}

GpuMesh::Refreshing GpuMesh::Stage(const Mesh& mesh, const MeshChanges& changes, bool changesEachDraw,
                                   std::vector<std::byte>& staged) const {
    // A part that changed for the most part in a mesh that changes in every draw is drawn from the frame's streams;
    // any other is copied into its block, whole where the block does not hold it, else only where it changed.
    const auto sendOf = [&](std::size_t part, ElementRange changed, std::size_t length) {
        if (changesEachDraw && 2 * changed.Count() > length) {
            return Sending::Streamed;
        }
        if (held[part] != Held::Own) {
            return Sending::Whole;
        }
        return changed.Empty() ? Sending::Nothing : Sending::Changed;
    };
    Refreshing refreshing;
    const auto stage = [&](std::size_t part, std::span<const std::byte> bytes, std::optional<std::size_t> into) {
        refreshing.parts[refreshing.count++] = {part, staged.size(), bytes.size(), into};
        staged.insert(staged.end(), bytes.begin(), bytes.end());
    };

    const std::size_t vertices = mesh.Vertices().size();
    for (std::size_t stream = 0; stream < kVertexStreams.size(); ++stream) {
        if (!HasStream(mesh, stream)) {
            continue;
        }
        const ElementRange changed = Within(changes.streams[stream], vertices);
        const Sending send = sendOf(stream, changed, vertices);
        const std::span<const std::byte> bytes = StreamBytes(mesh, stream);
        const std::size_t size = kVertexStreams[stream].bytes;
        if (send == Sending::Streamed) {
            stage(stream, bytes, std::nullopt);
        } else if (send != Sending::Nothing) {
            const ElementRange written = send == Sending::Whole ? ElementRange{0, vertices} : changed;
            stage(stream, bytes.subspan(written.first * size, written.Count() * size),
                  BlockOf(stream) + written.first * size);
        }
    }
    const std::vector<int>& indices = mesh.Triangles();
    const ElementRange changedIndices = Within(changes.triangles, indices.size());
    refreshing.indices = sendOf(kIndexPart, changedIndices, indices.size());
    if (refreshing.indices == Sending::Changed || refreshing.indices == Sending::Whole) {
        const ElementRange written =
            refreshing.indices == Sending::Whole ? ElementRange{0, indices.size()} : changedIndices;
        if (!written.Empty()) {
            stage(kIndexPart, std::as_bytes(std::span(indices).subspan(written.first, written.Count())),
                  written.first * sizeof(int));
        }
    }
    return refreshing;
}

void GpuMesh::SendAhead(std::span<const Mesh* const> meshes, MeshStreams& streams) {
    std::vector<std::byte>& staged = streams.ahead;
    std::vector<GpuMesh*>& sending = streams.sending;
    staged.clear();
    sending.clear();
    const int device = GpuDevice::Current();
    for (const Mesh* mesh : meshes) {
        GpuMesh& copy = mesh->Gpu().On<GpuMesh>(device);
        // Unchanged, or sent ahead already, for another draw of it or by a list before: a draw whose write no longer
        // holds writes its own.
        if (copy.revision == mesh->Revision() ||
            (copy.ahead.frame == streams.frame && copy.ahead.from == copy.revision &&
             copy.ahead.to == mesh->Revision())) {
            continue;
        }
        const bool changesEachDraw = copy.ChangesEachDraw(streams);
        const std::optional<MeshChanges> changes = mesh->ChangesSince(copy.revision);
        if (!changes || !(copy.kept || SentInPart(*mesh, *changes, changesEachDraw))) {
            continue; // uploaded or streamed whole at its draw, with its indices
        }
        if (!copy.KeepsRoomFor(*mesh)) {
            copy.Keep(*mesh);
        }
        copy.ahead = {
            copy.Stage(*mesh, *changes, changesEachDraw, staged), copy.revision, mesh->Revision(), 0, 0, streams.frame};
        sending.push_back(&copy);
    }
    // A single refresh writes as much at its draw.
    if (sending.size() < 2 || staged.empty()) {
        for (GpuMesh* copy : sending) {
            copy->ahead.frame = -1;
        }
        return;
    }
    const std::size_t base = streams.vertices.Write(std::span<const std::byte>(staged));
    for (GpuMesh* copy : sending) {
        copy->ahead.base = base;
        copy->ahead.generation = streams.vertices.Generation();
    }
}

bool GpuMesh::SentAhead(const Mesh& mesh, const MeshStreams& streams) const {
    return ahead.frame == streams.frame && ahead.from == revision && ahead.to == mesh.Revision() &&
           ahead.generation == streams.vertices.Generation();
}

void GpuMesh::Refresh(const Mesh& mesh, const MeshChanges& changes, MeshStreams& streams, bool changesEachDraw) {
    // What goes to the device goes in one write to the streams, from which the device copies into the blocks, after
    // the draws already sent that read them: no write waits for the device, nor lands where a draw sent still reads.
    // A refresh sent ahead with others has its write made.
    const bool sentAhead = SentAhead(mesh, streams);
    ahead.frame = -1;
    revision = mesh.Revision();
    Refreshing refreshing;
    std::size_t base = 0;
    ownArray.Bind();
    if (sentAhead) {
        refreshing = ahead.refreshing;
        base = ahead.base;
        const auto parts = std::span(refreshing.parts).first(refreshing.count);
        if (std::ranges::any_of(parts, [](const Staged& part) { return !part.into; })) {
            // The streamed parts are pointed at where the write put them, in the buffer that it bound then.
            glBindBuffer(GL_ARRAY_BUFFER, streams.vertices.Name());
            GpuDevice::CountChange();
        }
    } else {
        streams.staging.clear();
        refreshing = Stage(mesh, changes, changesEachDraw, streams.staging);
        if (!streams.staging.empty()) {
            base = streams.vertices.Write(std::span<const std::byte>(streams.staging));
        }
    }

    const auto parts = std::span(refreshing.parts).first(refreshing.count);
    bool pointedOwn = false;
    for (const Staged& part : parts) {
        if (!part.into) {
            kVertexStreams[part.part].Point(base + part.from); // reads the streams, bound by their write
            held[part.part] = Held::Streamed;
            continue;
        }
        streams.vertices.CopyOut(base + part.from, part.part == kIndexPart ? indexBuffer : vertexBuffer, *part.into,
                                 part.size);
        pointedOwn = pointedOwn || (part.part != kIndexPart && held[part.part] != Held::Own);
    }
    if (pointedOwn) {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        for (const Staged& part : parts) {
            if (part.into && part.part != kIndexPart && held[part.part] != Held::Own) {
                kVertexStreams[part.part].Point(BlockOf(part.part));
                held[part.part] = Held::Own;
            }
        }
    }
    if (refreshing.indices == Sending::Streamed) {
        // Written while the vertex array is bound, the index stream becomes its index buffer.
        indexBase = streams.indices.Write(std::span<const int>(mesh.Triangles()));
        held[kIndexPart] = Held::Streamed;
    } else if (refreshing.indices != Sending::Nothing && held[kIndexPart] != Held::Own) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        indexBase = 0;
        held[kIndexPart] = Held::Own;
    }
    vertexGeneration = streams.vertices.Generation();
    indexGeneration = streams.indices.Generation();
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
