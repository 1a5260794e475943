/// Stand-ins for the systems that a machine calls, and small parts that show what the machine does with its parts.
#pragma once

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "foundation/core/manager.h"
#include "locations/core/location_manager.h"
#include "machines/core/i_ground_resistance.h"
#include "machines/core/i_leave_check_part.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/i_machine_locations.h"
#include "machines/core/i_machine_vehicle.h"
#include "machines/core/i_state_check_part.h"
#include "machines/core/inertia_tuned_machine.h"
#include "machines/core/machine_component.h"
#include "machines/core/machine_record.h"
#include "machines/core/machine_services.h"
#include "machines/save/game_state_record_registry.h"
#include "machines/save/machine_save_state.h"
#include "support/company_test.h"
#include "support/no_free_spot_locations.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sitework::test {

/// A fleet of none: it ticks the active machines and names the controlled one. A prefab names its machine by the
/// catalogue's id alone; a test that needs more of the record (the model's name, the footprint) puts it into the
/// small catalogue here, which stands for the game's.
class TestFleet final : public Manager<TestFleet>, public IMachineFleet {
public:
    Ref<Machine> current;
    /// A deque, so that the records stay where the machines' references point as more are added.
    std::deque<MachineRecord> catalogue;

    Ref<MachineRecord> GetMachineRecord(int machineId) override {
        const auto found = std::ranges::find(catalogue, machineId, &MachineRecord::id);
        return found != catalogue.end() ? &*found : Ref<MachineRecord>();
    }
    Ref<Machine> ControlledMachine() override { return current; }
    int GetCurrentMachineTypeId() override { return current ? current->GetRecord()->id : 0; }
    Ref<Transform> GetMachineRoot() override { return {}; }
    Ref<ManagerBase> GetUpdateHost() override { return this; }
    bool IsPresetMachine(int) override { return false; }
    void UseMachine(int) override {}

    static void DescribeFields(FieldTable<TestFleet>& fields) { fields.Inherit<ManagerBase>(); }
};

/// Keeps the notices that the player would see.
class TestHud final : public Behaviour, public IMachineHud {
public:
    std::vector<std::string> toasts;

    void ShowToast(const std::string& text, int, int, float) override { toasts.push_back(text); }
    void ShowMessage(const std::string&, const std::string& text) override { toasts.push_back(text); }
    void ShowMachineIndicator(Machine&, Transform&) override {}
    void ShowWorldIndicator(IMaterialContainer&, Transform&) override {}
    void RemoveIndicators(Machine&) override {}
    void RunBehindLoadingScreen(Routine job, int, int) override {
        ++loadingScreens;
        StartCoroutine(std::move(job));
    }
    void ShowAttachButton(bool visible, bool, std::int32_t kind) override {
        attachShown = visible;
        attachKind = kind;
        attachHolding = attachHolding && visible;
    }
    void SetAttachHolding(bool holding) override { attachHolding = holding; }
    void ShowReleaseButton(bool visible, bool) override { turnShown = visible; }

    int loadingScreens = 0;
    bool attachShown = false;
    std::int32_t attachKind = 0;
    bool attachHolding = false;
    bool turnShown = false;
};

/// One location, "Quarry", that holds no machine.
class TestLocations final : public Behaviour, public NoFreeSpotLocations {
public:
    std::string LocationName(const Ref<Location>&) override { return "Quarry"; }
};

/// Drives nothing, but is the body that the speed is measured on.
class TestVehicle final : public MachineComponent, public IMachineVehicle {
public:
    bool stopRequest = false;
    bool speedLimitRequest = false;

    void OnInitialize() override { ClaimPose(); }
    MachineComponent& VehiclePart() override { return *this; }
    Rigidbody* VehicleBody() override { return GetPartBody().Get(); }
    bool GetStopRequest() const override { return stopRequest; }
    void SetStopRequest(bool on) override { stopRequest = on; }
    void SetSpeedLimitRequest(bool on) override { speedLimitRequest = on; }
    bool IsReversing() const override { return false; }
    bool IsBraking() const override { return false; }
    void ParkDataBus() override {}
    float MaxSpeed() const override { return 90; }

    static void DescribeFields(FieldTable<TestVehicle>& fields) { fields.Inherit<MachineComponent>(); }
};

/// A vehicle that a tool in the ground can hold back; it remembers how, and whether it is asked to stop.
class HeldBackVehicle final : public MachineComponent, public IMachineVehicle, public IGroundResistance {
public:
    bool active = false;
    float factor = -1;
    bool stopRequest = false;
    bool reversing = false;

    void OnInitialize() override { ClaimPose(); }
    MachineComponent& VehiclePart() override { return *this; }
    Rigidbody* VehicleBody() override { return GetPartBody().Get(); }
    bool GetStopRequest() const override { return stopRequest; }
    void SetStopRequest(bool on) override { stopRequest = on; }
    void SetSpeedLimitRequest(bool) override {}
    bool IsReversing() const override { return reversing; }
    bool IsBraking() const override { return false; }
    void ParkDataBus() override {}
    float MaxSpeed() const override { return 20; }
    float DefaultResistanceFactor() const override { return 0.1f; }
    void SetResistanceOverride(float value) override { factor = value; }
    void SetResistanceActive(bool on) override { active = on; }
    void ClearResistance() override {
        active = false;
        factor = -1;
    }

    static void DescribeFields(FieldTable<HeldBackVehicle>& fields) { fields.Inherit<MachineComponent>(); }
};

/// Counts its ticks and the state changes it is told of.
class CountingPart : public MachineComponent {
public:
    int updates = 0;
    int lateUpdates = 0;
    int fixedUpdates = 0;
    std::vector<std::pair<int, int>> stateChanges;

    void OnMachineUpdate() override { ++updates; }
    void OnMachineLateUpdate() override { ++lateUpdates; }
    void OnMachineFixedUpdate() override { ++fixedUpdates; }
    void OnMachineStateChanged(int oldState, int newState) override { stateChanges.emplace_back(oldState, newState); }

    static void DescribeFields(FieldTable<CountingPart>& fields) { fields.Inherit<MachineComponent>(); }
};

/// Replaces the fixed tick alone.
class FixedOnlyPart final : public MachineComponent {
public:
    int fixedUpdates = 0;

    void OnMachineFixedUpdate() override { ++fixedUpdates; }

    static void DescribeFields(FieldTable<FixedOnlyPart>& fields) { fields.Inherit<MachineComponent>(); }
};

struct CounterState final : GameStateRecord {
    static constexpr std::string_view kClassName = "CounterState";
    std::int32_t count = 0;

    std::string_view ClassName() const override { return kClassName; }
    void Read(BinaryReader& reader) override {
        ReadBase(reader);
        count = reader.ReadInt32();
    }
    void Write(BinaryWriter& writer) const override {
        WriteBase(writer);
        writer.WriteInt32(count);
    }
};

/// Saves one number in a record of its own class.
class CounterPart final : public MachineComponent {
public:
    int count = 0;

    void WriteSaveState() override {
        auto state = std::make_shared<CounterState>();
        saveState = state;
        MachineComponent::WriteSaveState();
        state->count = count;
    }
    void ReadSaveState() override {
        MachineComponent::ReadSaveState();
        if (const auto* state = dynamic_cast<const CounterState*>(saveState.get())) {
            count = state->count;
        }
    }

    static void DescribeFields(FieldTable<CounterPart>& fields) { fields.Inherit<MachineComponent>(); }
};

/// Cannot be saved.
class FailingPart final : public MachineComponent {
public:
    void WriteSaveState() override { throw std::runtime_error("the part broke"); }

    static void DescribeFields(FieldTable<FailingPart>& fields) { fields.Inherit<MachineComponent>(); }
};

/// Refuses the working state while `refusing`, and lets the player leave only while `leavable`.
class GatePart final : public MachineComponent, public IStateCheckPart, public ILeaveCheckPart {
public:
    bool refusing = false;
    bool leavable = true;

    bool AllowsState(int state) override { return !(refusing && state == Machine::kWorking); }
    std::string GetRefusalText() override { return "The bed is up"; }
    bool IsBlockedByShape() override { return false; }
    Ref<GameObject> GetPreviewObject() override { return {}; }
    bool AllowsLeave() override { return leavable; }
    bool AllowsEnter() override { return true; }
    std::string GetBlockText() override { return "The door is open"; }

    static void DescribeFields(FieldTable<GatePart>& fields) { fields.Inherit<MachineComponent>(); }
};

/// A headless engine with the machine's services standing in.
/// A fixed machine (kind 8, which nothing drives) on one kinematic body, "Body", with its bounds; `parts` are the
/// body's further children, each line indented by six (blank lines among them are passed over).
std::string OneBodyMachineYaml(std::string_view name, std::string_view parts);

class MachineTest : public CompanyTest {
protected:
    /// The truck of the game's content, with its own vehicle and the test's parts on its body.
    static constexpr std::string_view kTestTruck = R"(name: Test Truck
prefab: machines/flatbed_truck
overrides:
  Body:
    children:
      - {name: Counter, CountingPart: {stateMask: 6, id: 5, order: 30}}
      - {name: Fixed Only, FixedOnlyPart: {stateMask: 4, order: 31}}
      - {name: Hitched, CountingPart: {stateMask: 6, couplingMask: 2, order: 32}}
      - {name: Saver, CounterPart: {stateMask: 6, id: 7}}
      - {name: Gate, GatePart: {stateMask: 7, order: 40}}
)";

    MachineTest();
    ~MachineTest() override;

    /// Spawned and set up, idle, with the given save record or none.
    Machine& SpawnMachine(std::string_view prefabYaml, MachineSaveState* saveRecord = nullptr);
    /// The machine's record as the save of an owned machine writes it, read back from its bytes.
    static MachineSaveState SavedAndReadBack(Machine& machine);
    /// The content's machine `machines/<prefab>`, active and in the player's hands, standing at `start` square to a
    /// yard `yardSize` m across whose top passes through the origin and falls away toward +z by `pitch` degrees
    /// (rises, where negative).
    Machine& SpawnOnSlope(std::string_view name, std::string_view prefab, const Vector3& start, float pitch,
                          int yardSize = 2000);
    template <class T>
    T& PartOf(Machine& machine, std::string_view path) {
        return *machine.GetTransform().Find(path)->GetGameObject().GetComponent<T>();
    }

    Ref<TestFleet> fleet;
    Ref<TestHud> hud;
    Ref<TestLocations> locations;
};

/// A slope's pitch as a test's name: "Falling37" for 3.7 degrees falling away ahead, "Rising37" for -3.7.
std::string SlopeName(float pitch);

} // namespace sitework::test
