// A part that turns about its own z axis, such as a mixer's drum, a rotor or a brush: its speed follows a target
// smoothly, and it keeps turning (running down or up to the target) also while the machine's state does not tick it,
// for then it ticks itself through the fleet's update channel.
#include "machines/parts/rotating_part.h"

#include "audio/machine/machine_sound_link.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "foundation/core/manager_base.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine_services.h"

#include <cmath>

namespace sitework {

RotatingPart::RotatingPart() : sound(std::make_unique<MachineSoundLink>()) {}

RotatingPart::~RotatingPart() = default;

void RotatingPart::Tick() {
    const float dt = Time::DeltaTime();
    speed = Mathf::Lerp(speed, targetSpeed, dt * response);
    GetTransform().Rotate(Vector3{0, 0, speed * dt}, Space::Self);
    sound->input2 = std::abs(speed);
    sound->Update();
}

void RotatingPart::SubscribeOwnTick() {
    if (const Ref<IMachineFleet> fleet = MachineServices::Get().fleet) {
        if (const Ref<ManagerBase> host = fleet->GetUpdateHost()) {
            SubscribeUpdate(host);
        }
    }
}

void RotatingPart::OnInitialize() {
    if (!IsEnabledInMachineState()) {
        SubscribeOwnTick();
    }
}

void RotatingPart::OnMachineStateChanged(int /*oldState*/, int /*newState*/) {
    if (IsEnabledInMachineState()) {
        UnsubscribeUpdate();
    } else {
        SubscribeOwnTick();
    }
}

void RotatingPart::OnPoseRestored(int /*mode*/) {
    GetTransform().SetLocalRotation(Quaternion::Identity());
}

void RotatingPart::OnMachineDestroyed() {
    UnsubscribeUpdate();
}

void RotatingPart::DescribeFields(FieldTable<RotatingPart>& fields) {
    fields.Inherit<MachineComponent>();
    // Left out, the part keeps its empty link and feeds no sound; written, it may not be empty.
    fields.Require("sound", &RotatingPart::sound);
    fields.Add("response", &RotatingPart::response);
    fields.Add("speed", &RotatingPart::speed);
    fields.Add("targetSpeed", &RotatingPart::targetSpeed);
}

SITEWORK_MACHINE_PART(RotatingPart);

} // namespace sitework
