/*
 * Runs a fill step against the parts of a small machine spawned from text and checks the load they
 * hold afterwards. The fixture spawns the ground tile manager and the machine, sets the machine up
 * and only then looks up its parts. The tests set the step's two fields and call it directly, so
 * no mission is needed. One test covers filling by ratio on a real bed, the other filling by
 * volume on a number-only holder.
 */
#include "career/save/save_slot_manager.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "foundation/io/file_store.h"
#include "ground/containers/material_container.h"
#include "machines/core/i_material_container.h"
#include "machines/core/machine.h"
#include "missions/steps/fill_part_step.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sitework::test {
namespace {

/// A holder of loose material that keeps its load as a number.
class TestHopper final : public MachineComponent, public IMaterialContainer {
public:
    double volume = 0.0;

    double GetVolume() const override { return volume; }
    // Limits the load to the capacity of 4, so the volume of 1.0 that the test asks for is stored
    // unchanged and can be compared exactly.
    void SetVolume(double value) override { volume = std::clamp(value, 0.0, 4.0); }
    float GetCapacity() const override { return 4.0f; }
    float GetFillRatio() const override { return static_cast<float>(volume / 4.0); }
    void SetFillRatio(float ratio) override { volume = ratio * 4.0; }
    float GetVolumeUnit() const override { return 0.04f; }
    int GetLoadState() const override { return volume > 0 ? 2 : 0; }
    bool ShowsIndicator() const override { return true; }
    GameObject& GetContainerObject() override { return GetGameObject(); }

    static void DescribeFields(FieldTable<TestHopper>& fields) { fields.Inherit<MachineComponent>(); }
};
// The spawned text below names TestHopper as a component of the child Hopper.
SITEWORK_MACHINE_PART(TestHopper);

class MachineStepsTest : public EngineTest {
protected:
    MachineStepsTest() {
        // The file store is pointed at the temporary folder before a slot is selected, so the
        // slot's files belong to this test alone.
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
        Spawn("GroundTileManager: {}");
        RunFrames(2);
        machine = Spawn(R"(name: Tipper
InertiaTunedMachine: {machineKind: 1, mainPart: Body, boundsCollider: Body/Bounds, allowedStates: 6}
children:
  - name: Body
    Rigidbody: {mass: 40, isKinematic: true}
    MachineComponent: {stateMask: 6, id: 1, order: 0}
    children:
      - {name: Bounds, layer: 17, BoxCollider: {size: [1, 1, 1], isTrigger: true}}
      - name: Bed
        MaterialContainer: {stateMask: 7, id: 3, acceptedMaterials: [2, 4], capacity: 25, minCorner: [-1, 0, -2],
                            maxCorner: [1, 0, 2], cellCount: {col: 16, row: 8}, profileRowStart: 0.5,
                            profileRowEnd: 0.5, profileColumnStart: 0.5, profileColumnEnd: 0.5, profileCentre: 1,
                            dumpFrom: {col: 10, row: 0}, dumpTo: {col: 0, row: 2}}
      - {name: Hopper, TestHopper: {stateMask: 7, id: 4}}
)")
                      .GetComponent<Machine>();
        machine->Setup(nullptr);
        // The path starts below the machine's root object, so it has to follow the nesting of the
        // spawned text.
        bed = machine->GetTransform().Find("Body/Bed")->GetGameObject().GetComponent<MaterialContainer>();
        hopper = machine->GetTransform().Find("Body/Hopper")->GetGameObject().GetComponent<TestHopper>();
        step = GameObject::Create("Step").AddComponent<FillPartStep>();
    }

    // Declared first, so the folder exists before the constructor body uses it and is destroyed
    // after the references below.
    TemporaryDirectory folder;
    Ref<Machine> machine;
    Ref<MaterialContainer> bed;
    Ref<TestHopper> hopper;
    Ref<FillPartStep> step;
};

TEST_F(MachineStepsTest, ABedIsFilledToTheRatioFromAboveOrBelowAndEmptiedByNothing) {
    const struct {
        float before;
        float amount;
    } cases[] = {{0.8f, 0.5f}, {0.2f, 0.5f}, {0.6f, 0.0f}};
    for (const auto& fill : cases) {
        // The same bed serves the three cases, so its load is set anew: 0.8 has to fall to 0.5,
        // 0.2 to rise to it, and 0.6 to go to zero.
        bed->SetFillRatio(fill.before);
        step->byRatio = true;
        step->amount = fill.amount;
        step->ApplyToPart(*machine, *bed);
        EXPECT_NEAR(bed->GetFillRatio(), fill.amount, 0.02f) << fill.before << " to " << fill.amount;
    }
}

TEST_F(MachineStepsTest, AHolderTakesAVolumeAndAPartWithoutLoadIsLeftAlone) {
    step->byRatio = false;
    // As a volume this gives 1.0; read as a ratio it would fill the hopper to 4.0.
    step->amount = 1.0f;
    step->ApplyToPart(*machine, *hopper);
    EXPECT_DOUBLE_EQ(hopper->GetVolume(), 1.0);
    // Component 1 is the body, a plain machine component that holds no material. The step must not
    // turn to the machine's hopper instead, whose volume therefore stays at 1.0.
    step->ApplyToPart(*machine, *machine->FindComponentById(1));
    EXPECT_DOUBLE_EQ(hopper->GetVolume(), 1.0);
}

} // namespace
} // namespace sitework::test
