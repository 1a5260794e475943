/*
 * Checks how colliders get their ground kind: from words in an object's name, and only for box
 * colliders below the holder object. The registry and the scene are spawned first, then Build
 * files what it finds, and GetKind looks a collider up.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/mesh_collider.h"
#include "ground/surfaces/ground_kind_registry.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

// Case does not matter, and a word counts inside a longer one, as in "sandpit". "Plaza" holds none
// of the words and falls back to road.
TEST(GroundKindRegistryNames, ANameGivesItsKindByTheFirstWordItHolds) {
    struct Case {
        const char* name;
        std::int32_t kind;
    };
    const Case cases[]{
        {"Main Road 3", GroundKindRegistry::kRoad},
        {"GRASS verge", GroundKindRegistry::kGrass},
        {"road through the grass", GroundKindRegistry::kRoad},
        {"gravel_yard", GroundKindRegistry::kLoose},
        {"Dirt track", GroundKindRegistry::kLoose},
        {"sandpit", GroundKindRegistry::kLoose},
        {"Plaza", GroundKindRegistry::kRoad},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GroundKindRegistry::KindOfName(c.name), c.kind) << c.name;
    }
}

class GroundKindRegistryTest : public test::EngineTest {};

// Yard stands between the holder and the grass, so the search must go deeper than direct children.
// The mesh and the outside box have names that would give a kind, so only their type and their
// place keep them out.
TEST_F(GroundKindRegistryTest, FilesTheBoxCollidersBelowTheHolderAndNothingElse) {
    Spawn("name: Registry\nGroundKindRegistry: {}");
    GameObject& holder = Spawn(R"(name: Ground Colliders
children:
  - name: Yard
    children: [{name: Grass 1, BoxCollider: {}}]
  - {name: Sand Mesh, MeshCollider: {}}
)");
    const Ref<BoxCollider> outside = Spawn("name: Gravel Outside\nBoxCollider: {}").GetComponent<BoxCollider>();
    GroundKindRegistry::Build();
    const Ref<BoxCollider> grass = holder.GetComponentInChildren<BoxCollider>();
    const Ref<MeshCollider> mesh = holder.GetComponentInChildren<MeshCollider>();
    EXPECT_EQ(GroundKindRegistry::GetKind(grass.Get()), GroundKindRegistry::kGrass);
    EXPECT_EQ(GroundKindRegistry::GetKind(mesh.Get()), GroundKindRegistry::kUnknown);
    EXPECT_EQ(GroundKindRegistry::GetKind(outside.Get()), GroundKindRegistry::kUnknown);
    EXPECT_EQ(GroundKindRegistry::GetKind(nullptr), GroundKindRegistry::kUnknown);
}

TEST_F(GroundKindRegistryTest, AWorldWithoutTheHolderIsReportedAndFilesNothing) {
    Spawn("name: Registry\nGroundKindRegistry: {}");
    const Ref<BoxCollider> loose = Spawn("name: Road\nBoxCollider: {}").GetComponent<BoxCollider>();
    GroundKindRegistry::Build();
    // Taking the errors shows that exactly one was reported.
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(GroundKindRegistry::GetKind(loose.Get()), GroundKindRegistry::kUnknown);
}

} // namespace
} // namespace sitework
