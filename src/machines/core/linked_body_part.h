/// The part that carries the separately simulated body of a linked-body machine: the machine stands where it is.
#pragma once

#include "machines/core/machine_component.h"

namespace sitework {

class LinkedBodyPart final : public MachineComponent {
public:
    /// The body that becomes the machine's own.
    Ref<Rigidbody> linkedObject;

    /// Claims the body's physics and pose for this part.
    void OnInitialize() override;
    /// At rest and kinematic.
    void FreezeBody();

    static void DescribeFields(FieldTable<LinkedBodyPart>& fields);
};

} // namespace sitework
