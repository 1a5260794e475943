/*
 * Checks how projectors publish a matrix into one of two global shader slots, and when their
 * volume collapses or their plate shows. The fixture builds ground, environment and highlight
 * view, and most tests then spawn a small machine from a YAML template, put it to work and compare
 * the slot with the matrix its projector reports. Slots and the reflections setting are global
 * state shared by all machines in the process, so the fixture sets reflections before each test
 * and again after it.
 */
#include "data/config/game_settings.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/rendering/shader.h"
#include "machine_fixture.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/visual/global_projector.h"
#include "world/environment/environment_controller.h"
#include "world/shading/shader_ids.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework::test {
namespace {

// Stops at the first infinity or NaN, so one bad element out of sixteen fails the whole matrix.
bool IsFinite(const Matrix4x4& m) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (!std::isfinite(m(row, column))) {
                return false;
            }
        }
    }
    return true;
}

/// A small machine with a projector on its body, in the slot that the test names.
constexpr std::string_view kProjecting = R"(name: Projecting
InertiaTunedMachine: {machineKind: 1, mainPart: Body, boundsCollider: Body/Bounds, allowedStates: 6}
children:
  - name: Body
    Rigidbody: {mass: 40, isKinematic: true}
    MachineComponent: {stateMask: 7, id: 1, order: 0}
    children:
      - {name: Bounds, layer: 17, BoxCollider: {size: [1, 1, 1], isTrigger: true}}
      - name: Caster
        MeshFilter: {mesh: models/parts/footprint_shadow}
        MeshRenderer: {materials: [materials/lit]}
        GlobalProjector: {stateMask: 7, order: 41, useSecondSlot: SECOND}
)";

class GlobalProjectorTest : public MachineTest {
protected:
    GlobalProjectorTest() {
        Spawn("name: Ground\nBoxCollider: {size: [200, 1, 200], center: [0, -0.5, 0]}");
        Instantiate(Resources::LoadPrefab("world/environment"));
        // The game scene's stage preview, which a machine that the player leaves clears.
        Spawn("name: Highlight View\nHighlightView: {stagePreviewLayer: .}\nHighlightMeshLayer: {}");
        RunFrames(3);
        // Must be on before a machine enters its working state, since the projection tests expect
        // the plate hidden from then on.
        GameSettings::SetRealtimeReflections(true);
    }
    // Runs even when a failed ASSERT ends a test early, so the test that turns reflections off
    // cannot affect later ones.
    ~GlobalProjectorTest() override { GameSettings::SetRealtimeReflections(true); }

    // Fills in the template's slot choice, then activates the machine before asking for the
    // working state. The state is checked with EXPECT because gtest's fatal ASSERT macros need a
    // function returning void.
    Machine& Driving(bool secondSlot) {
        std::string yaml(kProjecting);
        // The search is case sensitive, so it passes over "useSecondSlot" and finds the
        // placeholder; 6 is the placeholder's length.
        yaml.replace(yaml.find("SECOND"), 6, secondSlot ? "true" : "false");
        Machine& machine = SpawnMachine(yaml);
        machine.Activate();
        EXPECT_TRUE(machine.SetState(Machine::kWorking));
        RunFrames(2);
        return machine;
    }
    // Dereferences each lookup unchecked, so it suits only machines that have a Body/Caster with a
    // projector, as those from Driving do.
    static GlobalProjector& CasterOf(Machine& machine) {
        return *machine.GetTransform().Find("Body/Caster")->GetGameObject().GetComponent<GlobalProjector>();
    }
    static Matrix4x4 Slot(bool second) {
        return Shader::Globals().GetMatrix(second ? ShaderIds::projectorMatrixBId : ShaderIds::projectorMatrixAId);
    }
};

TEST_F(GlobalProjectorTest, TheTrucksFootprintPlateUnderItsChassisThrowsNoShadowOfItsOwn) {
    Machine& truck = SpawnMachine("name: Truck\nprefab: machines/flatbed_truck\n");
    int plates = 0;
    for (const Ref<GlobalProjector>& projector : truck.GetComponentsInChildren<GlobalProjector>(true)) {
        const Ref<Renderer> plate = projector->GetComponent<Renderer>();
        ASSERT_TRUE(plate);
        EXPECT_EQ(plate->GetShadowCastingMode(), ShadowCastingMode::Off);
        ++plates;
    }
    // Keeps the loop from passing without having checked anything when no projector is found.
    EXPECT_EQ(plates, 1);
}

TEST_F(GlobalProjectorTest, TheDefaultFlatVolumeStillPublishesAFiniteMatrixAndTheTextureIsShared) {
    Machine& machine = Driving(false);
    GlobalProjector& caster = CasterOf(machine);
    ASSERT_EQ(caster.projectorSize, (Vector3{1, 0, 1})) << "the default size has no height";
    EXPECT_TRUE(IsFinite(Slot(false)));
    EXPECT_EQ(Slot(false), caster.GetPublishedMatrix());
    EXPECT_NE(Slot(false), GlobalProjector::IdentityMatrix());
    EXPECT_TRUE(Shader::Globals().HasProperty(ShaderIds::projectorTextureId));
    EXPECT_FALSE(caster.GetComponent<Renderer>()->IsEnabled()) << "the plate gives way to the projection";
}

TEST_F(GlobalProjectorTest, TiltingPastSixtyDegreesCollapsesTheVolumeAndUprightBringsItBack) {
    Machine& machine = Driving(false);
    GlobalProjector& caster = CasterOf(machine);
    Transform& volume = caster.GetVolume()->GetTransform();
    // Taken while upright, as the exact scale that must return after the collapse.
    const Vector3 size = volume.LocalScale();
    for (const auto& [degrees, collapsed] : {std::pair{59.0f, false}, {61.0f, true}, {59.5f, false}}) {
        caster.GetTransform().SetLocalRotation(Quaternion::Euler(degrees, 0, 0));
        RunFrames(1);
        EXPECT_EQ(caster.IsCollapsed(), collapsed) << degrees;
        EXPECT_EQ(volume.LocalScale(), collapsed ? Vector3::One() * GlobalProjector::kCollapsedScale : size);
    }
}

TEST_F(GlobalProjectorTest, TwoSlotsAreIndependentAndTheFeatureClearsTheSecondSlot) {
    Machine& first = Driving(false);
    Machine& second = Driving(true);
    // Both machines come from the same template without a position; moving one 20 units along x
    // makes their matrices differ, so the inequality below means something.
    first.GetTransform().SetPosition({20, 0, 0});
    RunFrames(1);
    EXPECT_EQ(Slot(false), CasterOf(first).GetPublishedMatrix());
    EXPECT_EQ(Slot(true), CasterOf(second).GetPublishedMatrix());
    EXPECT_NE(Slot(false), Slot(true));

    // A record with the feature: after its own matrix, slot B goes back to identity while it hangs on nothing.
    second.GetRecord()->SetFeatureLevel(GlobalProjector::kSecondSlotFeature, 1);
    RunFrames(1);
    EXPECT_EQ(Slot(true), GlobalProjector::IdentityMatrix());

    // Without reflections the plates show and the slots are cleared.
    GameSettings::SetRealtimeReflections(false);
    // Leaves and re-enters the working state with no frame in between, so the plate and the slot
    // must already be updated when SetState returns.
    ASSERT_TRUE(first.SetState(Machine::kIdle));
    ASSERT_TRUE(first.SetState(Machine::kWorking));
    EXPECT_TRUE(CasterOf(first).GetComponent<Renderer>()->IsEnabled());
    EXPECT_EQ(Slot(false), GlobalProjector::IdentityMatrix());
}

} // namespace
} // namespace sitework::test
