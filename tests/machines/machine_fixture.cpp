#include "machines/machine_fixture.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"

#include <fmt/format.h>

#include <cmath>

namespace sitework::test {

// Registered by name, so that prefab text such as `TestFleet: {}` can create these classes.
SITEWORK_COMPONENT(TestFleet);
SITEWORK_COMPONENT(TestHud);
SITEWORK_COMPONENT(TestLocations);
SITEWORK_MACHINE_PART(TestVehicle);
SITEWORK_MACHINE_PART(HeldBackVehicle);
SITEWORK_MACHINE_PART(CountingPart);
SITEWORK_MACHINE_PART(FixedOnlyPart);
SITEWORK_MACHINE_PART(CounterPart);
SITEWORK_MACHINE_PART(FailingPart);
SITEWORK_MACHINE_PART(GatePart);
SITEWORK_GAME_STATE_RECORD(CounterState);

MachineTest::MachineTest() {
    GameObject& services = Spawn("name: Services\nTestFleet: {}\nTestHud: {}\nTestLocations: {}");
    fleet = services.GetComponent<TestFleet>();
    hud = services.GetComponent<TestHud>();
    locations = services.GetComponent<TestLocations>();
    MachineServices::Get().fleet = fleet;
    MachineServices::Get().hud = hud;
    MachineServices::Get().locations = locations;
    RunFrames(2); // the fleet's set-up, after which it ticks
}

MachineTest::~MachineTest() = default;

std::string OneBodyMachineYaml(std::string_view name, std::string_view parts) {
    return fmt::format(R"(name: {}
InertiaTunedMachine: {{machineKind: 8, mainPart: Body, boundsCollider: Body/Bounds, allowedStates: 6}}
children:
  - name: Body
    Rigidbody: {{mass: 40, isKinematic: true}}
    MachineComponent: {{stateMask: 6, id: 1, order: 0}}
    children:
      - {{name: Bounds, layer: 17, BoxCollider: {{size: [1, 1, 1], isTrigger: true}}}}
{})",
                       name, parts);
}

MachineSaveState MachineTest::SavedAndReadBack(Machine& machine) {
    machine.SaveToRecord();
    // Only the saved copy is changed; the live record's own state stays as it was.
    machine.GetRecord()->saveRecord.state = MachineRecord::kInUse; // an owned machine's parts are written
    BinaryWriter writer;
    machine.GetRecord()->saveRecord.Write(writer);
    const Bytes bytes = writer.TakeBytes();
    BinaryReader reader(bytes);
    MachineSaveState loaded;
    loaded.Read(reader);
    return loaded;
}

Machine& MachineTest::SpawnMachine(std::string_view prefabYaml, MachineSaveState* saveRecord) {
    Machine& machine = *Spawn(prefabYaml).GetComponent<Machine>();
    machine.Setup(saveRecord);
    return machine;
}

Machine& MachineTest::SpawnOnSlope(std::string_view name, std::string_view prefab, const Vector3& start, float pitch,
                                   int yardSize) {
    // The box is 1 thick and centred at -0.5, so its level top lies at y = 0.
    Spawn(fmt::format("name: Yard\nposition: [0, -0.5, 0]\nrotation: [{}, 0, 0]\nBoxCollider: {{size: [{}, 1, {}]}}",
                      pitch, yardSize, yardSize));
    Machine& machine = SpawnMachine(fmt::format("name: {}\nprefab: machines/{}\n", name, prefab));
    machine.GetTransform().SetPosition(start);
    machine.GetTransform().SetEulerAngles({pitch, 0.0f, 0.0f});
    // Named as the controlled machine before activation, so that a query during Activate already
    // finds it.
    fleet->current = machine;
    machine.Activate();
    return machine;
}

std::string SlopeName(float pitch) {
    // Test names allow no dot or minus sign, hence the word and the tenths. Further digits are cut
    // off, so 3.7 and 3.75 both give "Falling37"; a pitch of 0 gives "Falling0".
    return fmt::format("{}{}", pitch < 0.0f ? "Rising" : "Falling", static_cast<int>(std::fabs(pitch) * 10.0f));
}

} // namespace sitework::test
