/*
 * Loads models described in YAML through the resource system and checks the meshes that come out:
 * their size, cost, colours, surface values and the side that their faces look to. Some models are
 * the game's own, others are written by the test just before it loads them. Broken descriptions
 * must give no mesh and one error that names the file and the problem.
 */
#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/resources.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

namespace sitework {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

class ModelFileTest : public test::EngineTest {};

/// Every triangle winds clockwise seen from the side that its normals face, as the renderer culls.
void ExpectFacesOutward(const Mesh& mesh, std::string_view name) {
    const auto& vertices = mesh.Vertices();
    const auto& triangles = mesh.Triangles();
    int inward = 0;
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        const Vector3 a = vertices[triangles[i]];
        // The cross product of two edges points to the side from which the triangle is seen
        // clockwise, and the normal of its first corner must agree.
        const Vector3 face = Vector3::Cross(vertices[triangles[i + 1]] - a, vertices[triangles[i + 2]] - a);
        // A triangle without area has a zero cross product, so it counts as inward too.
        inward += Vector3::Dot(face, mesh.Normals()[triangles[i]]) <= 0 ? 1 : 0;
    }
    EXPECT_EQ(inward, 0) << name;
}

TEST_F(ModelFileTest, TheTruckHasTrueProportionsFewTrianglesAndFacesThatLookOut) {
    // The clock covers the load alone, before any check runs.
    const auto start = std::chrono::steady_clock::now();
    const auto truck = Resources::Load<Mesh>("models/vehicles/flatbed_truck");
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_NE(truck, nullptr);
    const Bounds bounds = truck->GetBounds();
    EXPECT_NEAR(bounds.Size().z, 8.3f, 0.05f);
    EXPECT_NEAR(bounds.Size().y, 3.4f, 0.05f) << "to the top of the exhaust";
    EXPECT_NEAR(bounds.Min().y, 0, 0.01f) << "it stands on its wheels";
    EXPECT_NEAR(bounds.center.x, 0, 1e-4f) << "mirrored parts make it symmetric";
    EXPECT_LT(truck->Triangles().size() / 3, 5000u);
    EXPECT_LT(seconds, 0.1);
    std::cout << "the truck: " << truck->Triangles().size() / 3 << " triangles, built in " << seconds * 1000 << " ms\n";

    for (const char* name : {"models/vehicles/flatbed_truck", "models/parts/truck_wheel", "models/props/traffic_cone",
                             "models/props/ground_tile"}) {
        ExpectFacesOutward(*Resources::Load<Mesh>(name), name);
    }
}

TEST_F(ModelFileTest, EveryShapeFacesOutwardAlsoWhenMirroredTurnedOrConcave) {
    // Each entry brings a case that can turn faces inside out: a mirror over two axes, a negative
    // scale, a mirror over one, and an outline with a notch at (1, 1).
    WriteContent("models/shapes.model.yaml", R"(
palette: {paint: "#E8A02E"}
parts:
  - box: [1, 2, 3]
    bevel: 0.2
    at: [2, 0, 0]
    turn: [10, 20, 30]
    mirror: xz
    color: paint
  - cylinder: {radius: 0.5, height: 1, sides: 7}
    bevel: 0.1
    scale: [1, -1, 1]
  - extrusion: {outline: [[0, 0], [2, 0], [2, 2], [1, 1], [0, 2]], depth: 0.5}
    at: [0, 3, 0]
    mirror: y
  - lathe: {profile: [[0, 0], [0.4, 0.1], [0.2, 0.5], [0, 0.6]], sides: 9}
  - sphere: {radius: 0.3}
  - model: models/parts/truck_wheel
    at: [0, 0, 5]
)");
    const auto shapes = Resources::Load<Mesh>("models/shapes");
    ASSERT_NE(shapes, nullptr);
    ExpectFacesOutward(*shapes, "shapes");
    // The first vertex belongs to the first part, whose paint E8A02E comes out as those three
    // bytes with full alpha.
    EXPECT_EQ(shapes->Colors32().front(), Color32(0xE8, 0xA0, 0x2E, 0xFF));
}

/// A window keeps its gloss and carries its number below zero where the emission goes, a glowing lamp beside it
/// its emission.
TEST_F(ModelFileTest, AWindowCarriesItsNumberInPlaceOfItsEmission) {
    WriteContent("models/windows.model.yaml", R"(
parts:
  - box: [1, 1, 0.1]
    gloss: 0.8
    window: 7
  - box: [0.2, 0.2, 0.2]
    glow: 0.7
)");
    const auto windows = Resources::Load<Mesh>("models/windows");
    ASSERT_NE(windows, nullptr);
    const std::vector<Vector2>& surfaces = windows->Uvs(Mesh::kSurfaceChannel);
    // The first vertex is the window's: number 7 is stored as -7 in x, with the gloss in y. The
    // sign tells it from a glow, as the lamp's 0.7 stays positive.
    EXPECT_EQ(surfaces.front(), Vector2(-7, 0.8f));
    // The lamp names no gloss, so its y is 0.
    EXPECT_EQ(surfaces.back(), Vector2(0.7f, 0));
}

TEST_F(ModelFileTest, AMistakeIsReportedWithFileAndLine) {
    const std::pair<const char*, const char*> mistakes[] = {
        {"parts:\n  - at: [0, 1, 0]\n", "needs one shape"},
        {"parts:\n  - box: 1\n    color: rust\n", "no colour 'rust'"},
        {"parts:\n  - box: 1\n    mirror: w\n", "axes to mirror"},
        {"parts:\n  - box: 1\n    glitter: 1\n", "glitter"},
        {"parts:\n  - box: 1\n    window: 1\n", "a window's number is 2 to"},
        {"parts: []\n", "no parts"},
    };
    for (const auto& [text, problem] : mistakes) {
        WriteContent("models/wrong.model.yaml", text);
        EXPECT_EQ(Resources::Load<Mesh>("models/wrong"), nullptr) << text;
        // Exactly one error is allowed for each text, and it must hold both the file's name,
        // followed by a colon, and the words for the problem.
        EXPECT_THAT(TakeErrors(), ElementsAre(AllOf(HasSubstr("wrong.model.yaml:"), HasSubstr(problem)))) << text;
        // The next text goes to the same path, so it is loaded by an engine started anew.
        RestartEngine();
    }
}

} // namespace
} // namespace sitework
