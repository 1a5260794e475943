#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/gpu_mesh.h"
#include "engine/rendering/gpu/mesh_pages.h"
#include "engine/rendering/gpu/place_runs.h"
#include "engine/rendering/gpu/stream_buffer.h"
#include "engine/rendering/gpu/vertex_layout.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/render_texture.h"
#include "engine_api/rendering/shader.h"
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

// A layout's first page, made for a mesh of 30,000 vertices, grows once by a large page's 65,536: four such meshes
// fill two pages. A page whose meshes have all been given back goes once the device has finished the frames that
// drew them, unless it is the newest of its layout, which the next mesh of that layout fills; the pages of other
// layouts stay.
TEST_F(MeshPagesTest, APageEmptiedOfItsMeshesGoesOnceTheDeviceIsDoneWithItButTheNewestOfItsLayoutStays) {
    const Mesh mesh = Triangle(30000, false);
    auto first = MeshPages::Find(mesh);
    auto firstToo = MeshPages::Find(mesh);
    auto firstThree = MeshPages::Find(mesh);
    auto second = MeshPages::Find(mesh);
    auto other = MeshPages::Find(Triangle(3000, true));
    ASSERT_TRUE(first && firstToo && firstThree && second && other);
    ASSERT_EQ(first->first, firstToo->first);
    ASSERT_EQ(first->first, firstThree->first);
    ASSERT_NE(first->first, second->first);
    ASSERT_NE(other->first, second->first);
    const std::weak_ptr<MeshPage> firstPage = first->first;
    const std::weak_ptr<MeshPage> secondPage = second->first;
    const std::weak_ptr<MeshPage> otherPage = other->first;

    for (auto* taken : {&first, &firstToo, &firstThree}) {
        (*taken)->first->Give((*taken)->second);
        taken->reset();
    }
    fence.Renew();
    MeshPages::EndFrame(fence);
    EXPECT_FALSE(firstPage.expired()) << "the frame that gave its meshes back may still be drawing from it";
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

/// A mesh of one triangle and `count` vertices in all, each at a place that `tag` tells apart from another mesh's.
Mesh Tagged(std::size_t count, float tag) {
    std::vector<Vector3> positions(count);
    for (std::size_t i = 0; i < count; ++i) {
        positions[i] = {static_cast<float>(i), tag, 0};
    }
    Mesh mesh;
    mesh.SetVertices(positions);
    mesh.SetTriangles(std::vector{0, 2, 1});
    return mesh;
}

/// What the device holds of a place in a page: its positions, and its indices counted from the place's first vertex.
std::pair<std::vector<Vector3>, std::vector<int>> PlaceOnDevice(const MeshPage& page, const MeshPage::Place& place) {
    page.Array().Bind();
    GLint vertexBuffer = 0;
    GLint indexBuffer = 0;
    void* block = nullptr;
    glGetVertexAttribiv(VertexLayout::kPosition, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &vertexBuffer);
    glGetVertexAttribPointerv(VertexLayout::kPosition, GL_VERTEX_ATTRIB_ARRAY_POINTER, &block);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &indexBuffer);
    VertexArray::Unbind();
    const auto read = [](GLint buffer, std::size_t offset, auto& into) {
        const std::size_t bytes = into.size() * sizeof(into[0]);
        glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(buffer));
        const void* mapped = glMapBufferRange(GL_COPY_READ_BUFFER, static_cast<GLintptr>(offset),
                                              static_cast<GLsizeiptr>(bytes), GL_MAP_READ_BIT);
        if (mapped) {
            std::memcpy(into.data(), mapped, bytes);
            glUnmapBuffer(GL_COPY_READ_BUFFER);
        }
    };
    std::vector<Vector3> positions(place.vertexCount);
    std::vector<int> indices(place.indexCount);
    read(vertexBuffer, reinterpret_cast<std::uintptr_t>(block) + place.firstVertex * sizeof(Vector3), positions);
    read(indexBuffer, place.firstIndex * sizeof(int), indices);
    for (int& index : indices) {
        index -= static_cast<int>(place.firstVertex);
    }
    return {positions, indices};
}

// A page smaller than a large one that has no room for a mesh grows to take it, rather than a second page being
// made beside it: by a large page's room at once while it holds meshes, which keep their places and what the device
// holds of them, and draw from the same vertex array as the new one. A place given back before the page grew is
// taken again only once the device has finished the frame that copied the page, which may still write into it. Grown
// past a large page's size, the page grows no more, and a mesh that it has no room for takes a new page, of the
// mesh's own room, which grows in turn for the next mesh that it has no room for.
TEST_F(MeshPagesTest, APageTooSmallForAMeshGrowsToTakeItAndItsMeshesKeepTheirPlacesAndWhatTheyHold) {
    const Mesh a = Tagged(1500, 1);
    const Mesh b = Tagged(2000, 2);
    const Mesh c = Tagged(500, 3);
    const Mesh d = Tagged(3000, 4);
    auto placeA = MeshPages::Find(a);
    auto placeB = MeshPages::Find(b);
    auto placeC = MeshPages::Find(c);
    ASSERT_TRUE(placeA && placeB && placeC);
    const std::shared_ptr<MeshPage> page = placeA->first;
    ASSERT_EQ(page->VertexCapacity(), 4u * 1024);
    ASSERT_TRUE(placeB->first == page && placeC->first == page);
    page->Fill(placeA->second, a);
    page->Fill(placeB->second, b);
    page->Fill(placeC->second, c);
    const unsigned array = page->Array().name;
    page->Give(placeB->second);
    fence.Renew();
    MeshPages::EndFrame(fence);

    const auto placeD = MeshPages::Find(d);
    ASSERT_TRUE(placeD);
    EXPECT_EQ(placeD->first, page) << "the page grew";
    EXPECT_EQ(page->VertexCapacity(), (4u + 64) * 1024);
    EXPECT_EQ(page->Array().name, array);
    EXPECT_EQ(placeD->second.firstVertex, 4000u) << "past the places taken, the one given back among them";
    page->Fill(placeD->second, d);
    for (const auto& [mesh, place] : {std::pair{&a, placeA->second}, {&c, placeC->second}, {&d, placeD->second}}) {
        const auto [positions, indices] = PlaceOnDevice(*page, place);
        EXPECT_EQ(positions, mesh->Vertices());
        EXPECT_EQ(indices, mesh->Triangles());
    }

    EndFrames(1);
    const auto beforeCopied = MeshPages::Find(Tagged(1000, 5));
    ASSERT_TRUE(beforeCopied && beforeCopied->first == page);
    EXPECT_EQ(beforeCopied->second.firstVertex, 7000u) << "the frame that copied the page may still write there";
    EndFrames(1);
    const auto afterCopied = MeshPages::Find(Tagged(1000, 6));
    ASSERT_TRUE(afterCopied && afterCopied->first == page);
    EXPECT_EQ(afterCopied->second.firstVertex, 1500u) << "the place given back, free once the copy is done";

    const auto large = MeshPages::Find(Tagged(30000, 7));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->first, page);
    const auto beyond = MeshPages::Find(Tagged(32000, 8));
    ASSERT_TRUE(beyond);
    EXPECT_NE(beyond->first, page) << "a page grows once";
    EXPECT_EQ(beyond->first->VertexCapacity(), 32u * 1024) << "the room of its mesh, not a large page's";
    EXPECT_NE(beyond->first->Array().name, array);
    const auto next = MeshPages::Find(Tagged(32000, 9));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->first, beyond->first) << "the new page grew to take it";
    EXPECT_EQ(next->first->VertexCapacity(), (32u + 64) * 1024);
    EXPECT_EQ(next->second.firstVertex, 32000u);
}

// A mesh changed now and then takes a new place while the device may still read its old one. When the old places are
// all that fill the layout's small page, it grows to twice its size, room for the old and the new, not to the later
// pages' size: its layout has few meshes.
TEST_F(MeshPagesTest, APageHoldingOnlyOldPlacesOfAChangedMeshGrowsToTwiceItsSize) {
    const Mesh mesh = Triangle(2500, true);
    const auto old = MeshPages::Find(mesh);
    ASSERT_TRUE(old);
    ASSERT_EQ(old->first->VertexCapacity(), 4u * 1024);
    old->first->Give(old->second);
    const auto changed = MeshPages::Find(mesh);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->first, old->first);
    EXPECT_EQ(changed->first->VertexCapacity(), 8u * 1024);
    EXPECT_EQ(changed->second.firstVertex, 2500u) << "the old place waits for the device";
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

// Without a window no frame is drawn, yet a camera asked to draw into its texture, as the bakers of the ground and the
// map do, puts what it draws into pages all the same. The place of a mesh that goes is taken again once the run's
// frames have gone on, as after drawn ones: a run without a window would otherwise hold the places of every world it
// began, one more with each new game.
TEST_F(MeshPagesTest, APlaceOfAMeshThatACameraDrewIntoItsTextureIsTakenAgainAfterFramesWithoutAWindow) {
    Camera& camera = GameObject::Create("Camera").AddComponent<Camera>();
    camera.SetTargetTexture(std::make_shared<RenderTexture>(8, 8));
    camera.SetEnabled(false); // draws when asked
    GameObject& board = GameObject::Create("Board");
    board.GetTransform().SetPosition({0, 0, 3});
    board.AddComponent<MeshFilter>().SetSharedMesh(std::make_shared<Mesh>(Triangle(30000, false)));
    board.AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<Material>(Shader::Find("unlit")));
    camera.Render();
    RunFrames(1);
    Destroy(&board);
    RunFrames(2);
    glFinish();
    RunFrames(2);

    const Mesh next = Triangle(30000, false);
    auto found = MeshPages::Find(next);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->second.firstVertex, 0u) << "the board's place is free again, where the next mesh of its size goes";
    found->first->Give(found->second);
}

} // namespace
} // namespace sitework::engine
