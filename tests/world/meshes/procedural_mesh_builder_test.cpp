/*
 * Lays strips of segments and reads back the mesh built from them, then checks boundary markers
 * made from a polygon's corners. A segment is stored at once, but its quad reaches the mesh
 * through Build, which counts a clean frame when nothing has changed. Segments live in a ring, so
 * once more than its size are laid the oldest lose their quads and the next oldest fade.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "support/engine_test.h"
#include "world/meshes/mesh_combiner.h"
#include "world/meshes/mesh_object_registry.h"
#include "world/meshes/procedural_mesh_builder.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class TrailTest : public test::EngineTest {
protected:
    // The trail takes the registry's address and the registry the root's transform, so the members
    // must stay declared in this order: root, registry, trail. Destruction runs the other way, and
    // the trail goes while its registry still stands.
    TrailTest()
        : root(&GameObject::Create("Trails")),
          registry(&root->GetTransform()),
          trail(&registry, 3, Material::Default(), nullptr) {}

    ~TrailTest() override { MeshObjectRegistry::DestroyAll(); }

    /// Segments along +x, each continuing the one before; the first starts the strip.
    void Lay(int count) {
        for (int i = 0; i < count; ++i) {
            // A second call goes on from the last segment: with 100 laid, the next gets previous
            // 99 and x 100.
            const int previous = trail.Count() == 0 ? -1 : trail.Count() - 1;
            trail.AddSegment(previous, {90, 70, 50, 255}, {static_cast<float>(trail.Count()), 0, 0}, {0, 1, 0},
                             previous == -1 ? 0 : 1, 0.5f);
        }
    }

    /// The alpha of the far end of each quad, in the order drawn.
    std::vector<std::uint8_t> QuadAlphas() const {
        std::vector<std::uint8_t> alphas;
        const std::vector<Color32>& colors = trail.GetMesh()->Colors32();
        // A quad has four vertices and its far end starts at the third, so quad n is read at 4 * n
        // + 2.
        for (std::size_t o = 2; o < colors.size(); o += 4) {
            alphas.push_back(colors[o].a);
        }
        return alphas;
    }

    Ref<GameObject> root;
    MeshObjectRegistry registry;
    ProceduralMeshBuilder trail;
};

TEST_F(TrailTest, SegmentsLieOnTheSurfaceAcrossTheirDirection) {
    Lay(3);
    const TrailSegment& second = trail.Segment(1);
    EXPECT_EQ(second.position, Vector3(1, ProceduralMeshBuilder::kSurfaceLift, 0));
    EXPECT_NEAR((second.leftPoint - second.rightPoint).Magnitude(), 0.5f, 1e-5f);
    EXPECT_NEAR(second.leftPoint.x, 1, 1e-5f) << "across, not along";
    // A negative alpha is refused with -1 and adds nothing, while one above 1 is lowered to 1.
    EXPECT_EQ(trail.AddSegment(2, {}, {}, {0, 1, 0}, -0.1f, 1), -1);
    EXPECT_EQ(trail.Count(), 3);
    trail.AddSegment(2, {}, {3, 0, 0}, {0, 1, 0}, 1.5f, 1);
    EXPECT_EQ(trail.Segment(3).alpha, 1) << "at most opaque";
}

TEST_F(TrailTest, ATrailThatGoesLeavesTheRegistryWithItsObject) {
    const std::size_t before = MeshObjectRegistry::Count();
    Ref<GameObject> object;
    {
        ProceduralMeshBuilder sold(&registry, 4, Material::Default(), nullptr);
        object = sold.MeshObject();
        EXPECT_EQ(MeshObjectRegistry::Count(), before + 1);
    }
    EXPECT_EQ(MeshObjectRegistry::Count(), before);
    MeshObjectRegistry::RebuildAll(); // would reach the builder that is gone
    RunFrames(1);
    EXPECT_FALSE(object);
}

TEST_F(TrailTest, TheMeshIsRebuiltOnlyAfterAChangeAndOldQuadsFade) {
    Lay(100);
    trail.Build();
    EXPECT_EQ(trail.GetMesh()->Vertices().size(), 99u * 4) << "every segment but the strip's start";
    for (const std::uint8_t alpha : QuadAlphas()) {
        ASSERT_EQ(alpha, 255) << "young trails are opaque";
    }
    trail.Build();
    EXPECT_EQ(trail.FramesClean(), 1);

    Lay(900); // 1000 in all
    trail.Build();
    const std::vector<std::uint8_t> alphas = QuadAlphas();
    EXPECT_EQ(alphas.size(), 510u) << "segments 490 to 999: 489 continues 488, which is no longer above 1000 - 512";
    EXPECT_EQ(trail.Segment(601).previous, 600);
    // The quad continuing segment 600: (600 - 488) / 256 = 0.4375 of full.
    // Slots 0 on hold segments 512 on, each with its quad: segment 601 draws the 90th.
    const std::size_t quadOf601 = 601 - ProceduralMeshBuilder::kRingSize;
    // Segments 512 to 600 fill 89 quads before this one, so the index is 601 - 512 = 89. The
    // product 111.56 is cut to 111.
    EXPECT_EQ(alphas[quadOf601], static_cast<std::uint8_t>(0.4375f * 255));
}

class BoundaryTest : public test::EngineTest {};

TEST_F(BoundaryTest, PostsAreOneMeshAndTheBandClosesThePolygon) {
    GameObject& frame = GameObject::Create("Plot");
    frame.GetTransform().SetPosition({10, 0, 0});
    const Vector3 corners[] = {{0, 0, 0}, {4, 0, 0}, {4, 0, 3}};
    const Ref<GameObject> marker = MeshCombiner::BuildBoundaryMarker(corners, frame.GetTransform());
    const std::shared_ptr<Mesh>& posts = marker->GetComponent<MeshFilter>()->SharedMesh();
    EXPECT_NEAR(posts->GetBounds().Max().y, MeshCombiner::kPostAbove, 1e-4f);
    // The posts are built in world space: the corner at local x 0 lands at the frame's 10, and
    // half a post reaches beyond it.
    EXPECT_NEAR(posts->GetBounds().Min().x, 10 - MeshCombiner::kPostSize.x / 2, 1e-4f);

    const Ref<GameObject> band = &marker->GetTransform().Child(0).GetGameObject();
    const std::shared_ptr<Mesh>& outline = band->GetComponent<MeshFilter>()->SharedMesh();
    // Three sides give three separate quads of four vertices and two triangles, so 12 vertices and
    // 18 indices. Vertex 10 is the third of the last quad.
    ASSERT_EQ(outline->Vertices().size(), 12u);
    EXPECT_EQ(outline->Triangles().size(), 18u);
    EXPECT_EQ(outline->Vertices()[10], Vector3(10, MeshCombiner::kBandLift, 0)) << "the last side ends at the first";
}

} // namespace
} // namespace sitework
