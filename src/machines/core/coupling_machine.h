/// Every implement, tool and trailer: a machine that hangs on a host, asks the host whether the drive is blocked, and
/// is always saved as not active, since its host brings it into play.
#pragma once

#include "machines/core/machine.h"

namespace sitework {

class CouplingMachine : public Machine {
public:
    int GetControlKind() const override { return kImplement; }
    int GetDefaultState() const override { return kDriving; }
    void ResolveBody() override;
    /// The host's answer; false without a host.
    bool IsDriveBlocked() const override;
    void SetDriveBlocked(bool blocked) override;
    void Tick() override;
    void SaveToRecord() override;

    static void DescribeFields(FieldTable<CouplingMachine>& fields);
};

} // namespace sitework
