/*
 * Hits a spawned truck's VehicleDamage with direct ApplyImpact calls and checks the dents, the
 * mesh they are drawn on, their way through a save and their repair. Tests run two frames after
 * spawning before the first blow. The static option behind SetSpeedLimitWarnings decides whether a
 * blow dents at all, so each test switches it on first. Dents are read back as a vertex index with
 * an offset, which lets them be compared with an undented copy of the vertices or with the dents
 * of a reloaded truck.
 */
#include "data/config/game_options.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "machines/core/machine_record.h"
#include "machines/machine_fixture.h"
#include "machines/parts/body_dent_part.h"
#include "machines/save/machine_save_state.h"
#include "vehicle/effects/vehicle_damage.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

class BodyDentTest : public MachineTest {
protected:
    // The box is 1 high and centred at y = -0.5, so its top lies at y = 0.
    BodyDentTest() { Spawn("name: Ground\nBoxCollider: {size: [200, 1, 200], center: [0, -0.5, 0]}"); }
    // The option outlives the fixture and the first test leaves it off, so it is switched on again
    // for whatever runs next.
    ~BodyDentTest() override { GameOptions::SetSpeedLimitWarnings(true); }

    Machine& SpawnTruck(MachineSaveState* saved = nullptr) {
        return SpawnMachine("name: Truck\nprefab: machines/flatbed_truck\n", saved);
    }
    static VehicleDamage& DamageOf(Machine& truck) {
        // The result is dereferenced unchecked: the truck's prefab must hold a VehicleDamage.
        return *truck.GetGameObject().GetComponentInChildren<VehicleDamage>(true);
    }
    /// The truck's front bumper, in the body's frame, hit head on at 8 m/s.
    static void HitTheWall(VehicleDamage& damage) { damage.ApplyImpact({0.8f, 0.9f, 4.0f}, {0, 0, -8}); }
};

TEST_F(BodyDentTest, AWallDentsTheFrontWithinItsLimitsAndTheOptionTurnsDentsOff) {
    GameOptions::SetSpeedLimitWarnings(true);
    VehicleDamage& damage = DamageOf(SpawnTruck());
    RunFrames(2);
    // Copied before any blow, because the dented mesh no longer tells where a vertex started.
    const std::vector<Vector3> before = damage.meshes.front()->GetMesh()->Vertices();
    // The threshold itself is excluded: a blow of exactly minImpactSpeed leaves no dent.
    damage.ApplyImpact({0.8f, 0.9f, 4.0f}, {0, 0, -damage.minImpactSpeed});
    EXPECT_TRUE(damage.GetDents().empty()) << "a blow at the least speed does nothing";

    // Ten blows on one spot add up, so the limit below is tested on piled-up dents and not on a
    // single one.
    for (int i = 0; i < 10; ++i) {
        HitTheWall(damage);
    }
    const std::vector<VehicleDamage::Dent> dents = damage.GetDents();
    ASSERT_FALSE(dents.empty());
    EXPECT_GT(damage.GetMeshDamage(), 0);
    for (const VehicleDamage::Dent& dent : dents) {
        EXPECT_LE(dent.offset.Magnitude(), damage.maxDisplacement + 1e-4f) << "never further than the limit";
        // Reach is judged by where the vertex stood before the blows: with a radius of 1, it must
        // have had z above 2.99.
        EXPECT_GT(before[static_cast<std::size_t>(dent.vertex)].z, 4.0f - damage.radius - 0.01f)
            << "only the front is reached";
    }

    damage.RestoreNow();
    EXPECT_TRUE(damage.GetDents().empty());
    GameOptions::SetSpeedLimitWarnings(false);
    // The same blow dented the truck above, so an empty list here comes from the option.
    HitTheWall(damage);
    EXPECT_TRUE(damage.GetDents().empty()) << "collision damage is off";
}

TEST_F(BodyDentTest, TrucksDrawTheModelsOneMeshUntilEachIsDented) {
    GameOptions::SetSpeedLimitWarnings(true);
    VehicleDamage& hit = DamageOf(SpawnTruck());
    VehicleDamage& spared =
        DamageOf(SpawnMachine("name: Other Truck\nprefab: machines/flatbed_truck\nposition: [8, 0, 0]\n"));
    RunFrames(2);
    const std::shared_ptr<Mesh> model = spared.meshes.front()->SharedMesh();
    ASSERT_TRUE(model);
    EXPECT_EQ(hit.meshes.front()->SharedMesh(), model) << "one mesh, which the renderer draws for both at once";
    // A copy by value, so that a write into the shared mesh would show up as a difference later.
    const std::vector<Vector3> made = model->Vertices();

    // Three calls that change no vertex, a blow at the threshold, a restore and a repair without
    // dents, must not give a truck a mesh of its own.
    hit.ApplyImpact({0.8f, 0.9f, 4.0f}, {0, 0, -hit.minImpactSpeed});
    hit.RestoreNow(); // as a load without dents does
    spared.StartRepair();
    RunFrames(2);
    EXPECT_EQ(hit.meshes.front()->SharedMesh(), model) << "nothing dented it";
    EXPECT_EQ(spared.meshes.front()->SharedMesh(), model);

    HitTheWall(hit);
    ASSERT_FALSE(hit.GetDents().empty());
    EXPECT_NE(hit.meshes.front()->SharedMesh(), model);
    EXPECT_EQ(spared.meshes.front()->SharedMesh(), model);
    EXPECT_EQ(model->Vertices(), made) << "the model's mesh is never dented";
    EXPECT_TRUE(spared.GetDents().empty());

    hit.RestoreNow();
    EXPECT_TRUE(hit.GetDents().empty());
    // Compares vertices and not mesh pointers: the shape must be the model's again, whichever mesh
    // object the truck then holds.
    EXPECT_EQ(hit.meshes.front()->SharedMesh()->Vertices(), made);
}

TEST_F(BodyDentTest, TheDentSurvivesASaveAndALoad) {
    GameOptions::SetSpeedLimitWarnings(true);
    Machine& truck = SpawnTruck();
    RunFrames(2);
    HitTheWall(DamageOf(truck));
    HitTheWall(DamageOf(truck));
    // Kept by value, since the truck is destroyed before the comparison.
    const std::vector<VehicleDamage::Dent> dents = DamageOf(truck).GetDents();
    ASSERT_FALSE(dents.empty());

    truck.SaveToRecord();
    // An owned machine in the yard, as the company's save keeps it.
    truck.GetRecord()->saveRecord.state = 1;
    // Going through bytes tests Write and Read as well; handing the record straight to the new
    // truck would skip them.
    BinaryWriter writer;
    truck.GetRecord()->saveRecord.Write(writer);
    const Bytes bytes = writer.TakeBytes();
    BinaryReader reader(bytes);
    MachineSaveState loaded;
    loaded.Read(reader);
    Destroy(truck.GetGameObject());
    RunFrames(1);

    Machine& again = SpawnTruck(&loaded);
    RunFrames(2);
    const std::vector<VehicleDamage::Dent> back = DamageOf(again).GetDents();
    // Equal sizes are asserted first, as the loop indexes both lists. Dents must also return in
    // the same order, with exact vertex indices.
    ASSERT_EQ(back.size(), dents.size());
    for (std::size_t i = 0; i < dents.size(); ++i) {
        EXPECT_EQ(back[i].vertex, dents[i].vertex);
        EXPECT_NEAR(Vector3::Distance(back[i].offset, dents[i].offset), 0, 1e-5f);
    }
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(BodyDentTest, ARepairStartedWhileTheDamageWaitsForItsKeyRunsToTheEnd) {
    GameOptions::SetSpeedLimitWarnings(true);
    VehicleDamage& damage = DamageOf(SpawnTruck());
    RunFrames(2); // the damage has gone out of the updates to wait for its key
    HitTheWall(damage);
    ASSERT_GT(damage.GetMeshDamage(), 0);
    damage.StartRepair();
    RunFrames(600);
    // Not repairing would also hold for a repair that never began; the zero damage after the
    // positive value above shows that it ran.
    EXPECT_FALSE(damage.IsRepairing());
    EXPECT_EQ(damage.GetMeshDamage(), 0) << "the repair ran without its key";
}

} // namespace
} // namespace sitework::test
