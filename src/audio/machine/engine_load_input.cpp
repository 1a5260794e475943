// Makes the engine work harder while a machine part works: the part's combined value, through two curves, becomes a
// share of the engine's rpm span and of its load, published on the vehicle's data bus for the vehicle's sound.
#include "audio/machine/engine_load_input.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "machines/core/i_engine_sound_bus.h"
#include "machines/core/i_machine_vehicle.h"
#include "machines/core/machine.h"

namespace sitework {
namespace {

// The bus carries physical values x 1000.
constexpr float kBusScale = 1000;

} // namespace

Ref<IEngineSoundBus> EngineLoadInput::FindBus() const {
    const Ref<Machine> machine = GetMachineRef();
    if (!machine) {
        return {};
    }
    const Ref<IMachineVehicle> vehicle = machine->GetVehicle();
    return vehicle ? vehicle->VehiclePart().GetComponent<IEngineSoundBus>() : Ref<IEngineSoundBus>{};
}

void EngineLoadInput::ApplyValue() {
    const Ref<IEngineSoundBus> bus = FindBus();
    const EngineSoundFigures figures = bus ? bus->GetEngineSoundFigures() : EngineSoundFigures{};
    const float rpmTarget = hasInput ? rpmCurve.Evaluate(pendingValue) : 0;
    const float loadTarget = hasInput ? loadCurve.Evaluate(pendingValue) : 0;
    const float dt = Time::FixedDeltaTime();
    rpmShare = Mathf::Lerp(rpmShare, rpmTarget, dt * rpmRate);
    loadShare = Mathf::Lerp(loadShare, loadTarget, dt * loadRate);
    if (bus) {
        bus->SetExtraEngineValues(
            static_cast<std::int32_t>((figures.upperRpm - figures.lowerRpm) * rpmShare * kBusScale),
            static_cast<std::int32_t>(figures.loadScale * loadShare * kBusScale));
    }
}

void EngineLoadInput::DescribeFields(FieldTable<EngineLoadInput>& fields) {
    fields.Inherit<SoundInputAggregator>();
    fields.Add("rpmCurve", &EngineLoadInput::rpmCurve);
    fields.Add("loadCurve", &EngineLoadInput::loadCurve);
    fields.Add("rpmRate", &EngineLoadInput::rpmRate);
    fields.Add("loadRate", &EngineLoadInput::loadRate);
}

SITEWORK_MACHINE_PART(EngineLoadInput);

} // namespace sitework
