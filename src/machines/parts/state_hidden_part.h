/// A piece of a machine that is shown in every machine state but the idle one: a working lamp, a dust guard.
#pragma once

#include "machines/core/machine_component.h"

namespace sitework {

class StateHiddenPart final : public MachineComponent {
public:
    void Hide();
    /// A machine starts parked: the piece is hidden until it is taken out of the idle state.
    void OnInitialize() override;
    void OnMachineStateChanged(int oldState, int newState) override;

    static void DescribeFields(FieldTable<StateHiddenPart>& fields);
};

} // namespace sitework
