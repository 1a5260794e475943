/*
 * Exercises painting, layering, fading, colour transfer and shade baking on cubes made in code. A
 * cube's colours live in a mesh of its own, one colour per vertex, while layers keep separate
 * lists of colours and weights for their targets and reach the mesh when a manager recomposes
 * them. Before a tool has to find neighbouring cubes, the physics gets a step to take in the
 * changed colliders and transforms. Three faces meet at a cube's corner, so one corner stands for
 * three vertices.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/mesh_collider.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/primitives.h"
#include "support/engine_test.h"
#include "world/vertex_color/vertex_color_bake.h"
#include "world/vertex_color/vertex_color_manager.h"
#include "world/vertex_color/vertex_color_object.h"
#include "world/vertex_paint/vertex_color_tools.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

class VertexColorTest : public test::EngineTest {
protected:
    /// A cube of 1 m, its own mesh filter, renderer and box collider, paintable in play.
    Ref<VertexColorObject> Cube(const char* name, Vector3 position) {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<MeshFilter>().SetSharedMesh(PrimitiveMesh(PrimitiveType::Cube));
        object.AddComponent<MeshRenderer>();
        object.AddComponent<BoxCollider>();
        VertexColorObject& colours = object.AddComponent<VertexColorObject>();
        // Without this flag the tools refuse the object in play with an exception, as the transfer
        // test shows.
        colours.runtimePaintable = true;
        return &colours;
    }
};

TEST_F(VertexColorTest, TheObjectTakesAMeshOfItsOwnWithClearColoursAndGivesTheSharedOneBack) {
    const Ref<VertexColorObject> cube = Cube("Cube", {});
    // Clearing the colours works on a copy, so the mesh that PrimitiveMesh returned keeps its own.
    auto bare = std::make_shared<Mesh>(*PrimitiveMesh(PrimitiveType::Cube));
    bare->SetColors(std::span<const Color>{});
    cube->GetComponent<MeshFilter>()->SetSharedMesh(bare);
    // This makes the object's own mesh from the one the filter holds and puts it into the filter;
    // the bare mesh is remembered as the source for the restore below.
    const std::shared_ptr<Mesh> own = cube->GetMesh();
    ASSERT_TRUE(own);
    EXPECT_NE(own, bare) << "the shared mesh is never changed";
    EXPECT_EQ(cube->GetComponent<MeshFilter>()->SharedMesh(), own);
    ASSERT_EQ(cube->GetColors().size(), static_cast<std::size_t>(own->VertexCount()));
    EXPECT_EQ(cube->GetColors()[0], Color::Clear()) << "a mesh without colours starts clear";

    // A list of the wrong length turns magenta, with a warning, and the mesh keeps its colours.
    std::vector<Color> wrong(3, kBlue);
    // The list is passed by reference and is overwritten when refused, so a caller can see the
    // failure in its own data.
    cube->SetColors(wrong);
    EXPECT_EQ(wrong[2], Color(1, 0, 1, 1));
    EXPECT_EQ(TakeWarnings().size(), 1u);
    EXPECT_EQ(cube->GetColors()[0], Color::Clear());

    cube->Fill(1, 0, 0, 1);
    EXPECT_EQ(cube->GetColors().back(), kRed);
    // Restoring throws the red fill away with the own mesh, so the next one starts clear again.
    cube->RestoreSource();
    EXPECT_EQ(cube->GetComponent<MeshFilter>()->SharedMesh(), bare);
    const std::shared_ptr<Mesh> fresh = cube->GetMesh();
    EXPECT_NE(fresh, own) << "a fresh mesh from the source";
    EXPECT_EQ(cube->GetColors()[0], Color::Clear());
}

TEST_F(VertexColorTest, ABrushPaintsWithinItsRadiusAndAVertexOnTheRadiusKeepsItsColour) {
    const Ref<VertexColorObject> cube = Cube("Cube", {});
    cube->Fill(1, 0, 0, 1);
    // The cube's corners lie sqrt(0.75) from its centre; a brush of that radius at the centre reaches them with 0.
    const float corner = std::sqrt(0.75f);
    cube->PaintColor(kBlue, {}, corner, 1, 1);
    for (const Color& color : cube->GetColors()) {
        EXPECT_NEAR(color.b, 0, 1e-3f);
    }
    // The other corners are at least 1 m from this one, outside the 0.5 m radius, and the vertices
    // at distance 0 take the full strength.
    cube->PaintColor(kBlue, {0.5f, 0.5f, 0.5f}, 0.5f, 1, 1);
    EXPECT_EQ(std::ranges::count(cube->GetColors(), kBlue), 3) << "the three faces' copies of one corner";
    cube->PaintAlpha(0, {0.5f, 0.5f, 0.5f}, 0.5f, 1, 1);
    EXPECT_EQ(std::ranges::count(cube->GetColors(), Color(0, 0, 1, 0)), 3) << "only alpha";

    // The cube's centre is 3 m from the first point, just at the search radius, and 10 m from the
    // second.
    const std::vector<Ref<VertexColorObject>> near = VertexColorObject::FindNear({3, 0, 0}, 3);
    EXPECT_EQ(near.size(), 1u);
    EXPECT_TRUE(VertexColorObject::FindNear({10, 0, 0}, 3).empty());
}

TEST_F(VertexColorTest, AManagerRegistersOnceAndRecomposesFromItsEnabledLayers) {
    GameObject& holder = GameObject::Create("Paint");
    VertexColorManager& manager = holder.AddComponent<VertexColorManager>();
    const Ref<VertexColorObject> cube = Cube("Cube", {});
    manager.Register(cube);
    manager.Register(cube);
    EXPECT_EQ(manager.GetObjects().size(), 1u);
    EXPECT_EQ(manager.GetSnapshots().size(), 1u);

    cube->Fill(0, 1, 0, 1);
    ColorVariantStack& stack = manager.GetLayerStack();
    stack.layers[0].Fill({cube}, kRed);
    stack.layers[0].enabled = false;
    manager.Recompose();
    EXPECT_EQ(cube->GetColors()[0], Color(0, 1, 0, 1)) << "no enabled layer: the colours stay";
    stack.layers[0].enabled = true;
    manager.Recompose();
    EXPECT_EQ(cube->GetColors()[0], kRed);

    // The new layer lies over the red one with full weight, so the composite is pure blue. Red,
    // green, blue and alpha go to the tangent's x, y, z and w.
    manager.GetLayerStack().AddLayer().Fill({cube}, kBlue);
    manager.ApplyTangentLayer();
    EXPECT_EQ(cube->GetMesh()->Tangents()[0], Vector4(0, 0, 1, 1)) << "the composite, as tangents";
    manager.Unregister(cube);
    EXPECT_TRUE(manager.GetObjects().empty());
    EXPECT_TRUE(manager.GetSnapshots().empty());
}

TEST_F(VertexColorTest, AFadeRunsAFrameAStepAndOneOfNoTimeEndsAtOnce) {
    const Ref<VertexColorObject> cube = Cube("Cube", {});
    const std::size_t count = cube->GetColors().size();
    const std::vector<Color> from(count, kRed);
    const std::vector<Color> to(count, kBlue);
    // With no duration the final colours are written during the first MoveNext, which already
    // reports the end.
    StepSequence<std::monostate> instant = VertexColorBake::ColorFadeRoutine(cube, from, to, 0);
    EXPECT_FALSE(instant.MoveNext());
    EXPECT_EQ(cube->GetColors()[0], kBlue);

    cube->StartCoroutine(VertexColorTools::StartColorFade(cube, from, to, 1));
    // Halfway through one second red should be near 0.5; the wide bounds leave room for the frame
    // steps.
    RunSeconds(0.5);
    EXPECT_GT(cube->GetColors()[0].r, 0.2f);
    EXPECT_LT(cube->GetColors()[0].r, 0.8f);
    RunSeconds(0.7);
    EXPECT_EQ(cube->GetColors()[0], kBlue);
}

TEST_F(VertexColorTest, TransfersTakeColoursFromTheSourcesAndMissesChangeNothing) {
    const Ref<VertexColorObject> target = Cube("Target", {});
    const Ref<VertexColorObject> source = Cube("Source", {0, 0, 1.2f});
    // A ray finds the source's colours by the triangle it hits: the source is a mesh to the physics.
    DestroyImmediate(source->GetComponent<BoxCollider>());
    source->GetGameObject().AddComponent<MeshCollider>().SetSharedMesh(PrimitiveMesh(PrimitiveType::Cube));
    RunFixedSteps(1);
    ColorVariantSet layer;
    layer.Fill({source}, kBlue);
    ColorVariantEntry& entry = *layer.GetOrAddEntry(target);
    // The target's entry starts red with its weights at 0, so both a change and the lack of one
    // can be seen.
    std::ranges::fill(entry.colors, kRed);

    // Rays straight up meet nothing: colours and weights stay.
    VertexColorTools::RunSurfaceProjection({&layer}, {target}, {source}, std::nullopt, {}, Vector3::Up(), 2, 1, 1);
    EXPECT_EQ(layer.FindEntry(target.Get())->colors[0], kRed);
    EXPECT_EQ(layer.FindEntry(target.Get())->weights[0], 0);

    // Rays forward meet the source's back face: 0.2 m from the front face, 1.2 m from the back, of 2 m at most.
    ColorVariantSet projected;
    projected.Fill({source}, kBlue);
    VertexColorTools::RunSurfaceProjection({&projected}, {target}, {source}, std::nullopt, {}, Vector3::Forward(), 2, 1,
                                           1);
    const ColorVariantEntry& cast = *projected.FindEntry(target.Get());
    for (std::size_t v = 0; v < target->GetVertices().size(); ++v) {
        // The share falls off linearly over 2 m: 1 - 0.2 / 2 = 0.9 for the front vertices and 1 -
        // 1.2 / 2 = 0.4 for the back ones.
        const float expected = target->GetVertices()[v].z > 0 ? 0.9f : 0.4f;
        EXPECT_NEAR(cast.colors[v].b, expected, 1e-3f) << v;
        EXPECT_NEAR(cast.weights[v], expected, 1e-3f) << v;
    }

    // Near the source, the front face's vertices take its blue.
    VertexColorTools::RunSurfaceScan({&layer}, {target}, {source}, std::nullopt, 0.5f, 1);
    const std::vector<Vector3>& vertices = target->GetVertices();
    const ColorVariantEntry& scanned = *layer.FindEntry(target.Get());
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        // With a reach of 0.5 m, the front vertices at 0.2 m from the source are in range and the
        // back ones at 1.2 m are not, so those keep the red set at the start.
        if (vertices[v].z > 0.4f) {
            EXPECT_GT(scanned.colors[v].b, 0.3f) << v;
            EXPECT_GT(scanned.weights[v], 0.3f) << v;
        } else {
            EXPECT_EQ(scanned.colors[v], kRed) << v;
        }
    }

    // In play, a source that may not be painted is refused.
    source->runtimePaintable = false;
    // Creating the sequence does not throw yet; the refusal comes with the first step. The target
    // stays paintable, so the source alone causes it.
    StepSequence<BakeProgress> refused =
        VertexColorTools::CreateSurfaceScan({&layer}, {target}, {source}, std::nullopt, 0.5f, 1);
    EXPECT_THROW(refused.MoveNext(), NotRuntimePaintableException);
}

TEST_F(VertexColorTest, TheShadeBakeGivesTheOpenColourWithNothingAroundAndDarkensWhereItIsHemmedIn) {
    const Ref<VertexColorObject> alone = Cube("Alone", {20, 0, 0});
    std::optional<BakeResult> result =
        VertexColorTools::RunSurfaceScatter({alone}, 8, std::nullopt, 2, 1, {0, 0, 0, 1}, {1, 1, 1, 1});
    ASSERT_TRUE(result && result->layer);
    EXPECT_EQ(result->progress, 1);
    const ColorVariantEntry& open = result->layer->entries.at(0);
    for (const Color& color : open.colors) {
        EXPECT_EQ(color, Color(1, 1, 1, 1));
    }
    EXPECT_EQ(open.weights[0], 1);

    // Between two walls the cube's sides look out onto them at once.
    const Ref<VertexColorObject> middle = Cube("Middle", {});
    const Ref<VertexColorObject> left = Cube("Left", {-1.05f, 0, 0});
    const Ref<VertexColorObject> right = Cube("Right", {1.05f, 0, 0});
    // Scaled to a thickness of 0.1 m, the walls have their inner faces at x = -1 and x = 1, so the
    // cube's sides at -0.5 and 0.5 have half a metre of open space.
    left->GetTransform().SetLocalScale({0.1f, 4, 4});
    right->GetTransform().SetLocalScale({0.1f, 4, 4});
    RunFixedSteps(1);
    result =
        VertexColorTools::RunSurfaceScatter({middle, left, right}, 16, std::nullopt, 2, 1, {0, 0, 0, 1}, {1, 1, 1, 1});
    ASSERT_TRUE(result && result->layer);
    const std::vector<Vector3>& vertices = middle->GetVertices();
    const std::vector<Vector3>& normals = middle->GetMesh()->Normals();
    const ColorVariantEntry& shaded = *result->layer->FindEntry(middle.Get());
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        // Only the vertices of the faces along x are checked. The bake runs from black, hemmed in,
        // to white, open, so red below 0.9 means some shade.
        if (std::abs(normals[v].x) > 0.9f) {
            EXPECT_LT(shaded.colors[v].r, 0.9f) << "a side facing a wall, vertex " << v;
        }
    }
}

} // namespace
} // namespace sitework
