// Meshes that stay as they are share a vertex array with the others of their layout, each in a place of its own.
#include "engine/rendering/gpu/mesh_pages.h"

#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/stream_buffer.h"
#include "engine/rendering/gpu/vertex_layout.h"
#include "engine/rendering/gpu/vertex_streams.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/system/engine_static.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>

namespace sitework::engine {

namespace {

bool Has(unsigned streams, std::size_t stream) {
    return stream == 0 || (streams & (1u << (stream - 1))) != 0;
}

/// The larger meshes keep buffers of their own: a page holds many meshes, and one of these would crowd it.
constexpr std::size_t kLargestVertices = 32 * 1024;
constexpr std::size_t kLargestIndices = 128 * 1024;
/// A page starts with the room of the mesh that opens it, and at least this: the first of a layout, as most layouts
/// have few meshes, and one opened beside full ones alike, as the room of a page is memory on the software rasteriser
/// whether it is filled or not.
constexpr std::size_t kLeastPageVertices = 4 * 1024;
/// Once full, a page smaller than this grows by this much room: a layout with many meshes has them in a few large
/// pages, as a draw after one from another page binds again. A page that holds no mesh, only the old places of
/// changed meshes that wait for the device, has few meshes that change now and then: it grows to twice its size, room
/// for the old places and the new.
constexpr std::size_t kLargePageVertices = 64 * 1024;
/// Most meshes have about one triangle for each two vertices: a page has room for two indices a vertex, or more for
/// a mesh that needs them.
constexpr std::size_t kIndicesPerVertex = 2;

/// The vertex array bound on the device, or `kUnknown`.
constexpr unsigned kUnknown = ~0u;
unsigned boundArray = kUnknown;

/// Writes into a page's buffer on the binding that no vertex array holds.
void WriteInto(unsigned buffer, std::size_t offset, std::span<const std::byte> bytes) {
    if (bytes.empty()) {
        return;
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    WriteUnread(GL_COPY_WRITE_BUFFER, offset, bytes);
}

/// A place given back, which the device may still read until it has finished `frame`.
struct Waiting {
    std::weak_ptr<MeshPage> page;
    MeshPage::Place place;
    std::uint64_t frame = kThisFrame;

    /// Given back in the frame that has yet to end.
    static constexpr std::uint64_t kThisFrame = 0;
};

struct PagesState {
    /// What was made on another device is of no use on this one.
    void Follow() {
        if (device == GpuDevice::Current()) {
            return;
        }
        device = GpuDevice::Current();
        pages.clear();
        waiting.clear();
        fence = nullptr;
    }

    /// Leaves out every page that has no place taken but the newest of each layout.
    void DropEmptyPages() {
        std::vector<unsigned> layouts;
        for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
            const bool newest = std::find(layouts.begin(), layouts.end(), (*page)->Streams()) == layouts.end();
            if (newest) {
                layouts.push_back((*page)->Streams());
            }
            if (!newest && (*page)->Empty()) {
                page->reset();
            }
        }
        std::erase(pages, nullptr);
    }

    int device = 0;
    std::vector<std::shared_ptr<MeshPage>> pages;
    /// In the order given back.
    std::vector<Waiting> waiting;
    /// The fence whose frames `waiting` counts.
    const FrameFence* fence = nullptr;
    /// A mesh's indices counted from its place, as they are written.
    std::vector<int> rebased;
};

EngineStatic<PagesState> state;

} // namespace

void VertexArray::Bind() const {
    if (boundArray == name) {
        return;
    }
    glBindVertexArray(name);
    boundArray = name;
    GpuDevice::CountChange();
}

void VertexArray::Unbind() {
    glBindVertexArray(0);
    boundArray = 0;
}

void VertexArray::Forget() {
    boundArray = kUnknown;
}

void VertexArray::Delete() {
    glDeleteVertexArrays(1, &name);
    if (boundArray == name) {
        boundArray = 0;
    }
    name = 0;
}

MeshPage::MeshPage(unsigned streams, std::size_t vertexCapacity, std::size_t indexCapacity)
    : streams(streams), device(GpuDevice::Current()), vertexCapacity(vertexCapacity), indexCapacity(indexCapacity) {
    glGenVertexArrays(1, &array.name);
    array.Bind();
    for (std::size_t stream = 0; stream < kVertexStreams.size(); ++stream) {
        if (!Has(streams, stream)) {
            glDisableVertexAttribArray(kVertexStreams[stream].location);
        }
    }
    for (int row = 0; row < 4; ++row) {
        glEnableVertexAttribArray(VertexLayout::kModelRows + row);
        glVertexAttribDivisor(VertexLayout::kModelRows + row, 1);
    }
    MakeBuffers();
    VertexArray::Unbind();
}

void MeshPage::MakeBuffers() {
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(BlockOf(kVertexStreams.size())), nullptr, GL_STATIC_DRAW);
    for (std::size_t stream = 0; stream < kVertexStreams.size(); ++stream) {
        if (Has(streams, stream)) {
            kVertexStreams[stream].Point(BlockOf(stream));
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity * sizeof(int)), nullptr,
                 GL_STATIC_DRAW);
}

std::size_t MeshPage::BlockOf(std::size_t stream) const {
    std::size_t block = 0;
    for (std::size_t before = 0; before < stream; ++before) {
        block += Has(streams, before) ? kVertexStreams[before].bytes * vertexCapacity : 0;
    }
    return block;
}

void MeshPage::Grow(std::size_t newVertexCapacity, std::size_t newIndexCapacity) {
    const unsigned oldVertexBuffer = vertexBuffer;
    const unsigned oldIndexBuffer = indexBuffer;
    std::array<std::size_t, kVertexStreams.size()> oldBlocks{};
    for (std::size_t stream = 0; stream < kVertexStreams.size(); ++stream) {
        oldBlocks[stream] = BlockOf(stream);
    }
    vertexCapacity = newVertexCapacity;
    indexCapacity = newIndexCapacity;
    array.Bind();
    MakeBuffers();
    VertexArray::Unbind();
    // Only the taken places are copied: a free one may be taken and written before the device makes the copies,
    // which would then land on what was written there.
    const auto copy = [](std::size_t from, std::size_t to, std::size_t bytes) {
        glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(from),
                            static_cast<GLintptr>(to), static_cast<GLsizeiptr>(bytes));
    };
    glBindBuffer(GL_COPY_READ_BUFFER, oldVertexBuffer);
    glBindBuffer(GL_COPY_WRITE_BUFFER, vertexBuffer);
    vertices.ForEachTaken([&](ElementRange run) {
        for (std::size_t stream = 0; stream < kVertexStreams.size(); ++stream) {
            if (Has(streams, stream)) {
                const std::size_t bytes = kVertexStreams[stream].bytes;
                copy(oldBlocks[stream] + run.first * bytes, BlockOf(stream) + run.first * bytes, run.Count() * bytes);
            }
        }
    });
    glBindBuffer(GL_COPY_READ_BUFFER, oldIndexBuffer);
    glBindBuffer(GL_COPY_WRITE_BUFFER, indexBuffer);
    indices.ForEachTaken(
        [&](ElementRange run) { copy(run.first * sizeof(int), run.first * sizeof(int), run.Count() * sizeof(int)); });
    // The draws already sent read the old buffers, which the device keeps for them.
    glDeleteBuffers(1, &oldVertexBuffer);
    glDeleteBuffers(1, &oldIndexBuffer);
}

MeshPage::~MeshPage() {
    if (device == GpuDevice::Current()) {
        array.Delete();
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
    }
}

std::optional<MeshPage::Place> MeshPage::Take(std::size_t vertexCount, std::size_t indexCount) {
    const std::optional<std::size_t> firstVertex = vertices.Take(vertexCount, vertexCapacity);
    if (!firstVertex) {
        return std::nullopt;
    }
    const std::optional<std::size_t> firstIndex = indices.Take(indexCount, indexCapacity);
    if (!firstIndex) {
        vertices.Give(*firstVertex, vertexCount);
        return std::nullopt;
    }
    ++held;
    return Place{*firstVertex, vertexCount, *firstIndex, indexCount};
}

void MeshPage::Fill(const Place& place, const Mesh& mesh) {
    for (std::size_t stream = 0; stream < kVertexStreams.size(); ++stream) {
        if (Has(streams, stream)) {
            WriteInto(vertexBuffer, BlockOf(stream) + place.firstVertex * kVertexStreams[stream].bytes,
                      StreamBytes(mesh, stream));
        }
    }
    // The indices name the page's vertices: the mesh's own, counted from where its place begins. Mesh indices are
    // never negative, so they pass as unsigned.
    const std::vector<int>& meshIndices = mesh.Triangles();
    if (meshIndices.empty()) {
        return;
    }
    const auto base = static_cast<int>(place.firstVertex);
    std::vector<int>& rebased = state->rebased;
    rebased.resize(meshIndices.size());
    std::transform(meshIndices.begin(), meshIndices.end(), rebased.begin(), [base](int index) { return index + base; });
    WriteInto(indexBuffer, place.firstIndex * sizeof(int), std::as_bytes(std::span(rebased)));
}

void MeshPage::Give(const Place& place) {
    --held;
    PagesState& pages = *state;
    if (device != pages.device) {
        return; // its device is gone, and the page with it once its meshes are
    }
    pages.waiting.push_back({weak_from_this(), place});
}

void MeshPage::Release(const Place& place) {
    vertices.Give(place.firstVertex, place.vertexCount);
    indices.Give(place.firstIndex, place.indexCount);
}

unsigned MeshPages::StreamsOf(const Mesh& mesh) {
    unsigned streams = 0;
    for (std::size_t stream = 1; stream < kVertexStreams.size(); ++stream) {
        if (HasStream(mesh, stream)) {
            streams |= 1u << (stream - 1);
        }
    }
    return streams;
}

std::optional<std::pair<std::shared_ptr<MeshPage>, MeshPage::Place>> MeshPages::Find(const Mesh& mesh) {
    const std::size_t vertexCount = mesh.Vertices().size();
    const std::size_t indexCount = mesh.Triangles().size();
    if (vertexCount == 0 || vertexCount > kLargestVertices || indexCount > kLargestIndices) {
        return std::nullopt;
    }
    PagesState& pages = *state;
    pages.Follow();
    const unsigned streams = StreamsOf(mesh);
    for (const std::shared_ptr<MeshPage>& page : pages.pages) {
        if (page->Streams() != streams) {
            continue;
        }
        if (const std::optional<MeshPage::Place> place = page->Take(vertexCount, indexCount)) {
            return std::pair{page, *place};
        }
    }
    // A page smaller than a large one grows to take the mesh, rather than a second page being made beside it: the
    // layout's meshes then draw from one vertex array where they would have drawn from two.
    for (const std::shared_ptr<MeshPage>& page : pages.pages) {
        if (page->Streams() != streams || page->VertexCapacity() >= kLargePageVertices) {
            continue;
        }
        const std::size_t room = page->Holds() ? kLargePageVertices : page->VertexCapacity();
        const std::size_t vertexCapacity =
            std::max(page->VertexCapacity() + room, std::bit_ceil(page->VertexEnd() + vertexCount));
        if (vertexCapacity > page->VertexCapacity() + kLargePageVertices) {
            continue;
        }
        const std::size_t indexCapacity =
            std::max(page->IndexCapacity() + room * kIndicesPerVertex, std::bit_ceil(page->IndexEnd() + indexCount));
        page->Grow(vertexCapacity, indexCapacity);
        for (Waiting& entry : pages.waiting) {
            if (entry.page.lock() == page) {
                entry.frame = Waiting::kThisFrame;
            }
        }
        return std::pair{page, *page->Take(vertexCount, indexCount)};
    }
    // A new page beside full ones takes the mesh's room, not a large page's: a cell's meshes streamed in while the
    // last page has too little room left would otherwise hold megabytes that the layout's later meshes may never
    // fill. The page grows once more meshes come, as the first one does.
    const std::size_t vertexCapacity = std::max(kLeastPageVertices, std::bit_ceil(vertexCount));
    const std::size_t indexCapacity = std::max(vertexCapacity * kIndicesPerVertex, std::bit_ceil(indexCount));
    const auto& page = pages.pages.emplace_back(std::make_shared<MeshPage>(streams, vertexCapacity, indexCapacity));
    return std::pair{page, *page->Take(vertexCount, indexCount)};
}

void MeshPages::EndFrame(const FrameFence& fence) {
    PagesState& pages = *state;
    pages.Follow();
    // Every draw that may read what was given back has been sent, and the fence's latest frame follows them all. The
    // frames of another fence say nothing of this one's: what waited for them waits for the latest frame instead.
    const bool otherFence = pages.fence != &fence;
    pages.fence = &fence;
    for (Waiting& entry : pages.waiting) {
        if (entry.frame == Waiting::kThisFrame || otherFence) {
            entry.frame = fence.Sent();
        }
    }
    bool released = false;
    std::erase_if(pages.waiting, [&](const Waiting& entry) {
        if (entry.frame > fence.Done()) {
            return false;
        }
        if (const std::shared_ptr<MeshPage> page = entry.page.lock()) {
            page->Release(entry.place);
            released = true;
        }
        return true;
    });
    if (released) {
        pages.DropEmptyPages();
    }
}

bool MeshPages::AnyWaiting() {
    PagesState& pages = *state;
    pages.Follow();
    return !pages.waiting.empty();
}

} // namespace sitework::engine
