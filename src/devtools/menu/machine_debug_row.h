/// One machine of the developer's fleet page: its name and nine buttons, each switched off where its action does
/// not fit the machine's state.
#pragma once

#include "foundation/core/managed_behaviour.h"

namespace sitework {

class AnimatedButton;
class FleetDebugPage;
class MachineRecord;
class Text;

class MachineDebugRow final : public ManagedBehaviour {
public:
    Ref<Text> nameText;
    Ref<AnimatedButton> switchButton;
    Ref<AnimatedButton> recoverButton;
    Ref<AnimatedButton> placeButton;
    Ref<AnimatedButton> deliverButton;
    Ref<AnimatedButton> useButtonA;
    Ref<AnimatedButton> spawnButton;
    Ref<AnimatedButton> useButtonB;
    Ref<AnimatedButton> useButtonC;
    Ref<AnimatedButton> requestButton;

    static void DescribeFields(FieldTable<MachineDebugRow>& fields);

    void Setup(FleetDebugPage& page, MachineRecord& record);
};

} // namespace sitework
