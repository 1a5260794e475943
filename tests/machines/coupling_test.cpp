#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization_manager.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/rigidbody.h"
#include "foundation/io/file_store.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "machines/coupling/host_coupling_point.h"
#include "machines/coupling/implement_coupling_point.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/machine_fixture.h"
#include "support/outdoor_scene.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// The truck of the game's content with the low-loader's tow eye just behind its jaw coupling, on flat ground.
constexpr std::string_view kFleetYaml = R"(name: Fleet
FleetManager:
  prefabFolder: machines/
  machineIdNames:
    - {id: 1, name: flatbed_truck}
    - {id: 4, name: low_loader}
  records:
    - {id: 1, kindFlags: 1, footprintSize: [2.5, 3.2, 8.3]}
    - {id: 4, kindFlags: 1, footprintSize: [2.6, 2.2, 10.3]}
  startFleet:
    - {id: 1, position: [0, 0, 0]}
    - {id: 4, position: [0, 0, -9.6]}
TestHud: {}
TestLocations: {}
)";

constexpr std::string_view kHitch = "Body/Hitch";
constexpr std::string_view kTowEye = "Body/Tow Eye";

class CouplingTest : public EngineTest {
protected:
    CouplingTest() {
        LocalizationManager::LoadTexts(true);
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        GameFlags::Set(0);
        SaveSlotManager::SelectSlot(1);
        Spawn("name: Ground\nBoxCollider: {size: [200, 1, 200], center: [0, -0.5, 0]}");
        GameObject& object = Spawn(kFleetYaml);
        fleet = object.GetComponent<FleetManager>();
        MachineServices::Get().hud = object.GetComponent<TestHud>();
        MachineServices::Get().locations = object.GetComponent<TestLocations>();
        RunFrames(2);
        SpawnFleet();
    }

    void SpawnFleet() {
        fleet->StartCoroutine(fleet->CreateSpawnRoutine());
        RunFrames(3);
        fleet->SetCurrentMachine(fleet->GetMachineInstance(1)); // the player drives the truck
        RunSeconds(0.5);                                        // both settle on their wheels and their reaches meet
    }

    void TearDownFleet() {
        fleet->StartCoroutine(fleet->DeactivateAll());
        RunFrames(4);
    }

    Machine& Truck() { return *fleet->GetMachineInstance(1); }
    Machine& Trailer() { return *fleet->GetMachineInstance(4); }
    HostCouplingPoint& Hitch() { return PointOf<HostCouplingPoint>(Truck(), kHitch); }
    ImplementCouplingPoint& TowEye() { return PointOf<ImplementCouplingPoint>(Trailer(), kTowEye); }
    template <class T>
    static T& PointOf(Machine& machine, std::string_view path) {
        return *machine.GetTransform().Find(path)->GetGameObject().GetComponent<T>();
    }

    /// Pulls the truck forward at a walking pace, as its drive would.
    void Tow(double seconds, float speed) {
        for (int step = 0; step < static_cast<int>(seconds * 50); ++step) {
            Rigidbody& body = *Truck().GetBody();
            body.SetVelocity(Truck().GetBodyTransform().Forward() * speed);
            RunFixedSteps(1);
        }
    }

    TemporaryDirectory folder;
    Ref<FleetManager> fleet;
};

TEST_F(CouplingTest, PointsInReachLinkAndTheHostMovesOntoTheImplement) {
    ASSERT_TRUE(Hitch().HasCandidate());
    EXPECT_EQ(Hitch().GetCandidate().Get(), &TowEye());
    EXPECT_EQ(TowEye().GetCandidate().Get(), &Hitch());

    const Vector3 trailerBefore = Trailer().GetPosition();
    const Vector3 eye = TowEye().GetTransform().Position();
    Hitch().ToggleCoupling();

    EXPECT_TRUE(Hitch().IsCoupled());
    EXPECT_TRUE(TowEye().IsCoupled());
    EXPECT_EQ(Hitch().GetPartner().Get(), &TowEye());
    EXPECT_LT(Vector3::Distance(Hitch().GetTransform().Position(), eye), 1e-3f); // the host came to it
    EXPECT_LT(Vector3::Distance(Trailer().GetPosition(), trailerBefore), 1e-4f);
    EXPECT_EQ(Truck().GetCouplingFlags(), Machine::kHasImplement);
    EXPECT_EQ(Trailer().GetCouplingFlags(), Machine::kOnHost);
    EXPECT_EQ(Truck().GetImplement().Get(), &Trailer());
    EXPECT_TRUE(Trailer().IsActive());
    ASSERT_TRUE(TowEye().GetJoint());
    EXPECT_EQ(TowEye().GetJoint()->ConnectedBody(), Truck().GetBody());
}

TEST_F(CouplingTest, TheTrailerIsTowedOnItsHitchAndLetGoWhereItStands) {
    Hitch().ToggleCoupling();
    const Vector3 start = Trailer().GetPosition();
    Tow(6, 2.0f);
    const float gap = Vector3::Distance(Hitch().GetTransform().Position(), TowEye().GetTransform().Position());
    EXPECT_LT(gap, 0.05f);
    EXPECT_GT(Vector3::Distance(Trailer().GetPosition(), start), 10.0f);
    EXPECT_LT(std::abs(Trailer().GetPosition().x), 0.3f); // it tracks straight behind

    Hitch().ToggleCoupling();
    EXPECT_FALSE(Hitch().IsCoupled());
    EXPECT_FALSE(TowEye().IsCoupled());
    EXPECT_FALSE(TowEye().GetJoint());
    EXPECT_EQ(Truck().GetCouplingFlags(), Machine::kFree);
    EXPECT_EQ(Trailer().GetCouplingFlags(), Machine::kFree);
    EXPECT_FALSE(Trailer().IsActive());
    const Vector3 dropped = Trailer().GetPosition();
    Tow(3, 2.0f);
    EXPECT_LT(Vector3::Distance(Trailer().GetPosition(), dropped), 0.05f);
    EXPECT_FALSE(Hitch().HasCandidate()); // out of reach
}

TEST_F(CouplingTest, ACoupledPointRefusesASecondPartner) {
    Hitch().ToggleCoupling();
    ASSERT_TRUE(Hitch().IsCoupled());
    EXPECT_FALSE(TowEye().CanCouple(Hitch()));
    EXPECT_FALSE(Hitch().CanCouple(TowEye()));
    EXPECT_FALSE(TowEye().Couple(Hitch()));
    TowEye().Link(Hitch()); // a host with an implement links no other
    EXPECT_FALSE(TowEye().HasCandidate() && TowEye().GetCandidate() != &Hitch());
}

TEST_F(CouplingTest, LeavingAndLoadingAgainKeepsTheCouplingOnce) {
    Hitch().ToggleCoupling();
    Tow(2, 2.0f);
    ASSERT_TRUE(SaveFileStore::TrySaveGame().saved);
    TearDownFleet();

    SpawnFleet();
    ASSERT_TRUE(Hitch().IsCoupled());
    EXPECT_EQ(TowEye().GetPartner().Get(), &Hitch());
    EXPECT_EQ(Trailer().GetCouplingFlags(), Machine::kOnHost);
    EXPECT_EQ(Trailer().GetBody()->GetGameObject().GetComponents<ConfigurableJoint>().size(), 1u);
    EXPECT_LT(Vector3::Distance(Hitch().GetTransform().Position(), TowEye().GetTransform().Position()), 0.05f);
}

TEST_F(CouplingTest, InsetIsMeasuredFromTheBoundsFaceAtThePointsEnd) {
    EXPECT_NEAR(Hitch().GetInset(), 8.3f / 2 - 4.3f, 1e-4f);           // rear: just behind the tail
    EXPECT_NEAR(TowEye().GetInset(), 10.3f / 2 + 0.05f - 5.0f, 1e-4f); // front: inside the nose
}

TEST_F(CouplingTest, ShowsTheTruckTowingTheLowLoader) {
    Spawn(fmt::format("name: Site\nchildren:\n{}{}{}", test::SunYaml("[40, -60, 0]"), test::kGroundYaml,
                      R"(  - name: Camera
    tag: MainCamera
    position: [18, 6.5, 2]
    rotation: [16, -95, 0]
    Camera: {fieldOfView: 45, farClipPlane: 600}
)"));
    Hitch().ToggleCoupling();
    Tow(5, 2.0f);
    RunFrames(1);
    test::CapturePicture("low_loader");
    EXPECT_TRUE(TowEye().IsCoupled());
}

} // namespace
} // namespace sitework::test
