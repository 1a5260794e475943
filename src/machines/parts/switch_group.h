/// A set of a machine's objects that a switch shows in one of two arrangements: in state 1 the objects flagged for
/// it are shown and the others hidden, in state 0 the reverse.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"
#include "machines/parts/i_switchable_part.h"

#include <vector>

namespace sitework {

class GameObject;

class SwitchGroup final : public Behaviour, public ISwitchablePart {
public:
    bool state = false;
    std::vector<Ref<GameObject>> objects;
    /// One per object: shown in state 1.
    std::vector<bool> activeInState1;

    int GetSwitchState() const override { return state ? 1 : 0; }
    void Toggle() override;
    /// The lists match and every object is there; logs what is wrong otherwise.
    bool Validate() const;

    static void DescribeFields(FieldTable<SwitchGroup>& fields);
};

} // namespace sitework
