// Measures a driving machine's speed, holds its limits, books its distance and engages its cruise control.
#include "machines/core/machine_speed.h"

#include "data/localization/player_speed.h"
#include "engine_api/physics/rigidbody.h"
#include "foundation/math/speed_units.h"
#include "machines/core/i_cruise_control.h"
#include "machines/core/i_machine_company.h"
#include "machines/core/i_machine_progress.h"
#include "machines/core/i_machine_vehicle.h"
#include "machines/core/machine.h"
#include "machines/core/machine_component.h"
#include "machines/core/machine_services.h"

#include <cmath>

namespace sitework {

namespace {
// km/h under which nothing is counted; metres above which a step is not counted into the type's distance.
constexpr float kOdometerSpeed = 1.0f;
constexpr float kLargestCountedStep = 1.0f;
// km/h above which cruise control engages.
constexpr float kCruiseSpeed = 3.0f;
} // namespace

float MachineSpeed::Kmh() const {
    if (machine.GetState() != Machine::kDriving) {
        return 0.0f;
    }
    // Worked out on every read, never kept: a value kept from the first read of a frame would be the speed before the
    // frame's later physics steps, for whoever reads after it, and so a read (a check in a step, a trace) would change
    // what the game's other readers get.
    const Ref<IMachineVehicle> vehicle = machine.GetVehicle();
    const Rigidbody* vehicleBody = vehicle ? vehicle->VehicleBody() : nullptr;
    return vehicleBody ? Vector3::Dot(vehicleBody->Velocity(), vehicle->VehiclePart().GetTransform().Forward()) *
                             kKmhPerMetrePerSecond
                       : 0.0f;
}

float MachineSpeed::AbsKmh() const {
    return std::fabs(Kmh());
}

std::pair<float, float> MachineSpeed::Display() {
    const float kmh = Kmh();
    return {PlayerSpeed::FromKmh(kmh).value, kmh * PlayerSpeed::kMphPerKmh};
}

float MachineSpeed::Max() const {
    const MachineKind kind = machine.machineKind;
    const Ref<IMachineVehicle> vehicle = machine.GetVehicle();
    if (kind == MachineKind::None || kind == MachineKind::Tracked || kind == MachineKind::Fixed || !vehicle) {
        return 0.0f;
    }
    return vehicle->MaxSpeed();
}

void MachineSpeed::SetLimit(float value) {
    limit = value;
    limitActive = value > 0;
    machine.SetSpeedLimitExceeded(value > 0 && limit < AbsKmh());
}

void MachineSpeed::ClearLimit() {
    limit = 0.0f;
    limitActive = false;
    machine.SetSpeedLimitExceeded(false);
}

bool MachineSpeed::IsOverLimit() {
    return limitActive && AbsKmh() > limit;
}

bool MachineSpeed::IsOverThreshold() {
    return (partFlag || tagFlag) && machine.speedThreshold < AbsKmh();
}

void MachineSpeed::UpdateOdometer() {
    const float speed = AbsKmh();
    const Vector3 now = machine.GetPosition();
    if (speed > kOdometerSpeed) {
        const Ref<MachineRecord> record = machine.GetRecord();
        const Ref<IMachineProgress> progress = MachineServices::Get().progress;
        if (progress && speed > progress->TopSpeedTarget() && !progress->IsCompleted(AchievementId::TopSpeed)) {
            progress->AddProgress(AchievementId::TopSpeed, progress->TopSpeedTarget());
        }
        const float step = Vector3::Distance(now, lastPosition);
        if (step < kLargestCountedStep) {
            MachineServices::Company().AddTypeDistance(record->id, step);
        }
        if (progress && record->state != MachineRecord::kRented && record->state != MachineRecord::kOnMission) {
            const MachineKind kind = machine.machineKind;
            if (kind == MachineKind::Road || kind == MachineKind::Articulated) {
                progress->AddProgress(AchievementId::RoadDistance, step);
            } else if (kind == MachineKind::Tracked) {
                progress->AddProgress(AchievementId::TrackDistance, step);
            }
        }
    }
    lastPosition = now;
}

void MachineSpeed::ToggleCruiseControl(bool forceOff) {
    if (!cruiseControl) {
        return;
    }
    if (forceOff || cruiseControl->IsEngaged()) {
        cruiseControl->Disengage();
        return;
    }
    const float speed = Kmh();
    if (speed > kCruiseSpeed) {
        cruiseControl->Engage(speed);
    }
}

bool MachineSpeed::IsCruiseControlEngaged() const {
    return cruiseControl && cruiseControl->IsEngaged();
}

bool MachineSpeed::IsStopRequested() const {
    const Ref<IMachineVehicle> vehicle = machine.GetVehicle();
    return vehicle && vehicle->GetStopRequest();
}

void MachineSpeed::RequestStop(bool stop) {
    if (const Ref<IMachineVehicle> vehicle = machine.GetVehicle()) {
        vehicle->SetStopRequest(stop);
    }
}

void MachineSpeed::RequestSpeedLimit(bool exceeded) {
    if (const Ref<IMachineVehicle> vehicle = machine.GetVehicle()) {
        vehicle->SetSpeedLimitRequest(exceeded);
    }
}

bool MachineSpeed::IsReversing() const {
    const Ref<IMachineVehicle> vehicle = machine.GetVehicle();
    return vehicle && vehicle->IsReversing();
}

bool MachineSpeed::IsBraking() const {
    const Ref<IMachineVehicle> vehicle = machine.GetVehicle();
    return vehicle && vehicle->IsBraking();
}

} // namespace sitework
