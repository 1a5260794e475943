/// One watched objective of the running mission: its kind, state and progress, a button that forces it done and one
/// that shows its target.
#pragma once

#include "foundation/core/managed_behaviour.h"

namespace sitework {

class AnimatedButton;
class Image;
class MissionObjective;
class Text;

class ObjectiveDebugRow final : public ManagedBehaviour {
public:
    Ref<Text> nameText;
    Ref<Text> stateText;
    Ref<Image> progressFill;
    Ref<AnimatedButton> forceButton;
    Ref<AnimatedButton> targetButton;

    static void DescribeFields(FieldTable<ObjectiveDebugRow>& fields);

    void Setup(MissionObjective& objective);
};

} // namespace sitework
