#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/gpu_mesh.h"
#include "engine/rendering/gpu/mesh_pages.h"
#include "engine/rendering/gpu/place_runs.h"
#include "engine/rendering/gpu/stream_buffer.h"
#include "engine/rendering/gpu/vertex_layout.h"
#include "engine_api/rendering/mesh.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace sitework::engine {
namespace {

TEST(PlaceRunsTest, TakesTheFirstFreeRunThatFitsAndJoinsWhatIsGivenBackToItsNeighbours) {
    PlaceRuns runs;
    ASSERT_EQ(runs.Take(10, 100), 0u);
    ASSERT_EQ(runs.Take(20, 100), 10u);
    ASSERT_EQ(runs.Take(30, 100), 30u);
    ASSERT_EQ(runs.Take(40, 100), 60u);
    EXPECT_EQ(runs.Take(1, 100), std::nullopt) << "full";

    runs.Give(10, 20);
    runs.Give(60, 40);
    EXPECT_EQ(runs.End(), 60u) << "a run given back at the end goes back to the untaken places";
    EXPECT_EQ(runs.Take(25, 100), 60u) << "the gap of 20 is too small";
    EXPECT_EQ(runs.Take(5, 100), 10u) << "the first run that fits";
    runs.Give(0, 10);
    runs.Give(30, 30);
    EXPECT_EQ(runs.Take(45, 100), 15u) << "15-30 and 30-60 are one run; 0-10 is too small";
    EXPECT_EQ(runs.Take(16, 100), std::nullopt);
    EXPECT_EQ(runs.Take(15, 100), 85u) << "the untaken places beyond the last";

    runs.Give(15, 45);
    runs.Give(85, 15);
    runs.Give(60, 25);
    EXPECT_EQ(runs.End(), 15u);
    runs.Give(10, 5);
    EXPECT_EQ(runs.End(), 0u) << "all of it, in one run";
    EXPECT_EQ(runs.Take(100, 100), 0u);
}

TEST(PlaceRunsTest, ResetLeavesFreeOnlyTheGapsBetweenThePlacesTaken) {
    PlaceRuns runs;
    runs.Take(50, 100);
    const ElementRange taken[] = {{10, 20}, {20, 25}, {40, 60}};
    runs.Reset(taken);
    EXPECT_EQ(runs.End(), 60u);
    EXPECT_EQ(runs.Take(12, 100), 25u) << "0-10 is too small; 25-40 fits";
    EXPECT_EQ(runs.Take(10, 100), 0u);
    EXPECT_EQ(runs.Take(3, 100), 37u) << "what is left of 25-40";
    EXPECT_EQ(runs.Take(40, 100), 60u) << "the untaken places beyond the last";
    EXPECT_EQ(runs.Take(1, 100), std::nullopt);

    runs.Reset({});
    EXPECT_EQ(runs.End(), 0u);
    EXPECT_EQ(runs.Take(100, 100), 0u) << "nothing taken: all of it is free";
}

class MeshPagesTest : public test::EngineTest {
protected:
    MeshPagesTest() { GpuDevice::Require(); }

    /// A mesh of one triangle and `count` vertices in all, with or without normals.
    static Mesh Triangle(std::size_t count, bool normals) {
        Mesh mesh;
        std::vector<Vector3> corners(count, Vector3{0, 0, 0});
        corners[1] = {1, 0, 0};
        corners[2] = {0, 1, 0};
        mesh.SetVertices(corners);
        if (normals) {
            mesh.SetNormals(std::vector<Vector3>(count, Vector3{0, 0, -1}));
        }
        mesh.SetTriangles(std::vector{0, 1, 2});
        return mesh;
    }

    /// Ends `count` frames, each after the device has finished the one before.
    void EndFrames(int count) {
        for (int i = 0; i < count; ++i) {
            glFinish();
            fence.Renew();
            MeshPages::EndFrame(fence);
        }
    }

    FrameFence fence;
};

// The first page of a layout holds 4,096 vertices: two meshes of 3,000 fill two pages. A page whose meshes have all
// been given back goes once the device has finished the frames that drew them, unless it is the newest of its layout,
// which the next mesh of that layout fills; the pages of other layouts stay.
TEST_F(MeshPagesTest, APageEmptiedOfItsMeshesGoesOnceTheDeviceIsDoneWithItButTheNewestOfItsLayoutStays) {
    const Mesh mesh = Triangle(3000, false);
    auto first = MeshPages::Find(mesh);
    auto second = MeshPages::Find(mesh);
    auto other = MeshPages::Find(Triangle(3000, true));
    ASSERT_TRUE(first && second && other);
    ASSERT_NE(first->first, second->first);
    ASSERT_NE(other->first, second->first);
    const std::weak_ptr<MeshPage> firstPage = first->first;
    const std::weak_ptr<MeshPage> secondPage = second->first;
    const std::weak_ptr<MeshPage> otherPage = other->first;

    first->first->Give(first->second);
    first.reset();
    fence.Renew();
    MeshPages::EndFrame(fence);
    EXPECT_FALSE(firstPage.expired()) << "the frame that gave its mesh back may still be drawing from it";
    EndFrames(2);
    EXPECT_TRUE(firstPage.expired()) << "emptied, and the device done with it";
    EXPECT_FALSE(secondPage.expired());

    second->first->Give(second->second);
    other->first->Give(other->second);
    second.reset();
    other.reset();
    EndFrames(3);
    ASSERT_FALSE(secondPage.expired()) << "the newest page of its layout stays for the next mesh";
    ASSERT_FALSE(otherPage.expired()) << "and so does the only page of another layout";
    const auto next = MeshPages::Find(mesh);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->first, secondPage.lock());
    EXPECT_EQ(next->second.firstVertex, 0u) << "all of it free again";
}

// A mesh changed now and then takes a new place while the device may still read its old one. When the old places are
// all that fill the layout's pages, the new page is twice the largest of them, room for the old and the new; when a
// page of the layout holds another mesh, the layout has many and the new page is of the largest size.
TEST_F(MeshPagesTest, ANewPageForAChangedMeshIsTwiceTheLayoutsLargestUnlessItsPagesHoldOtherMeshes) {
    // Each case in a layout of its own, whose pages it finds as a new layout's.
    struct Case {
        const char* what;
        bool another;
        bool normals;
        std::size_t vertices;
    };
    for (const Case& c : {Case{"only the old place fills the page", false, false, 8 * 1024},
                          Case{"another mesh stays in the page", true, true, 64 * 1024}}) {
        SCOPED_TRACE(c.what);
        const Mesh mesh = Triangle(2500, c.normals);
        const Mesh other = Triangle(1500, c.normals);
        auto old = MeshPages::Find(mesh);
        auto stays = c.another ? MeshPages::Find(other) : std::nullopt;
        ASSERT_TRUE(old);
        ASSERT_EQ(old->first->VertexCapacity(), 4u * 1024);
        ASSERT_TRUE(!c.another || (stays && stays->first == old->first));

        old->first->Give(old->second);
        const auto changed = MeshPages::Find(mesh);
        ASSERT_TRUE(changed);
        ASSERT_NE(changed->first, old->first) << "the old place waits for the device";
        EXPECT_EQ(changed->first->VertexCapacity(), c.vertices);
    }
}

TEST_F(MeshPagesTest, AMeshThatStopsChangingMovesIntoAPageAndLetsGoOfItsOwnBuffers) {
    Mesh mesh = Triangle(3, false);
    MeshStreams streams;
    const auto nextFrame = [&] {
        fence.Renew();
        streams.EndFrame(fence);
    };
    GpuMesh::Of(mesh, streams);
    nextFrame();
    // Changed in the next frame: with a vertex array of its own.
    mesh.SetNormals(std::vector<Vector3>(3, Vector3{0, 0, -1}));
    GpuMesh::Of(mesh, streams).Bind(0, 0);
    GLint own = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &own);
    ASSERT_NE(own, 0);
    ASSERT_TRUE(glIsVertexArray(static_cast<GLuint>(own)));

    // Unchanged for a while: it has a place in a page, and its own array is gone.
    for (std::int64_t frame = 0; frame < GpuMesh::kQuietFrames; ++frame) {
        nextFrame();
        GpuMesh::Of(mesh, streams);
    }
    GpuMesh::Of(mesh, streams).Bind(0, 0);
    GLint paged = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &paged);
    EXPECT_NE(paged, own);
    EXPECT_FALSE(glIsVertexArray(static_cast<GLuint>(own)));
    VertexArray::Unbind();
}

/// What the device holds of a drawn mesh's positions, read through its vertex array.
std::vector<Vector3> PositionsOnDevice(const GpuMesh& copy, std::size_t count) {
    copy.Bind(0, 0);
    GLint buffer = 0;
    void* offset = nullptr;
    glGetVertexAttribiv(VertexLayout::kPosition, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
    glGetVertexAttribPointerv(VertexLayout::kPosition, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
    VertexArray::Unbind();
    std::vector<Vector3> positions(count);
    glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(buffer));
    const void* mapped = glMapBufferRange(GL_COPY_READ_BUFFER, reinterpret_cast<GLintptr>(offset),
                                          static_cast<GLsizeiptr>(count * sizeof(Vector3)), GL_MAP_READ_BIT);
    if (mapped) {
        std::memcpy(positions.data(), mapped, count * sizeof(Vector3));
        glUnmapBuffer(GL_COPY_READ_BUFFER);
    }
    return positions;
}

// A mesh refilled now and then, as the tyre marks are, after the change that gives it buffers of its own: each
// refill sends its positions from the first that changed to the last, in one write, and the device holds the mesh as
// it is now; the indices, which stay, are not sent again.
TEST_F(MeshPagesTest, AMeshChangedInPartSendsFromItsFirstChangedElementToItsLastAndTheDeviceHoldsAllOfIt) {
    constexpr std::size_t kVertices = 300;
    std::vector<Vector3> positions(kVertices);
    for (std::size_t i = 0; i < kVertices; ++i) {
        positions[i] = {static_cast<float>(i), 0, 0};
    }
    std::vector<int> indices(kVertices);
    for (std::size_t i = 0; i < kVertices; ++i) {
        indices[i] = static_cast<int>(i);
    }
    Mesh mesh;
    mesh.SetVertices(positions);
    mesh.SetTriangles(indices);
    MeshStreams streams;
    // A frame that draws it unchanged between each refill and the next: it changes now and then.
    const auto refill = [&] {
        fence.Renew();
        streams.EndFrame(fence);
        GpuMesh::Of(mesh, streams);
        fence.Renew();
        streams.EndFrame(fence);
        mesh.SetVertices(positions);
        const int before = GpuDevice::uploads;
        const GpuMesh& copy = GpuMesh::Of(mesh, streams);
        EXPECT_EQ(PositionsOnDevice(copy, positions.size()), positions);
        return std::pair{GpuDevice::uploads - before, streams.staging.size()};
    };
    GpuMesh::Of(mesh, streams);
    positions[0].y = 1;
    refill(); // into buffers of its own, whole

    struct Case {
        const char* what;
        std::vector<std::size_t> moved;
        std::size_t grownTo;
        std::size_t sent; ///< positions
        bool anew;        ///< into new storage, which holds nothing: the indices go too
    };
    for (const Case& c :
         {Case{"one vertex", {40}, 0, 1, false}, Case{"two far apart: all between", {10, 209}, 0, 200, false},
          Case{"all of them", {}, 0, kVertices, false},
          Case{"grown beyond its room: all of it, with room for as much again", {}, 400, 400, true},
          Case{"grown within its room: the new ones", {}, 550, 150, false}}) {
        SCOPED_TRACE(c.what);
        for (const std::size_t vertex : c.moved) {
            positions[vertex].z += 1;
        }
        if (c.moved.empty() && c.grownTo == 0) {
            for (Vector3& position : positions) {
                position.x += 1;
            }
        }
        if (c.grownTo != 0) {
            positions.resize(c.grownTo, Vector3{5, 5, 5});
        }
        const auto [uploads, staged] = refill();
        EXPECT_EQ(uploads, 1) << "one write to the streams";
        const std::size_t indexBytes = c.anew ? indices.size() * sizeof(int) : 0;
        EXPECT_EQ(staged, c.sent * sizeof(Vector3) + indexBytes);
    }
}

} // namespace
} // namespace sitework::engine
