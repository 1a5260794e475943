/// A stationary machine whose place is that of a separately simulated body: its position, odometer and placement
/// follow the body of its linked part rather than the prefab's root.
#pragma once

#include "machines/core/machine.h"

namespace sitework {

class LinkedBodyPart;

class LinkedBodyMachine final : public Machine {
public:
    Ref<LinkedBodyPart> linkedBody;

    int GetControlKind() const override { return kStationaryMachine; }
    int GetDefaultState() const override { return kWorking; }
    bool IsDriveBlocked() const override { return false; }
    void SetDriveBlocked(bool) override {}
    void SetSpeedLimitExceeded(bool) override {}
    /// Binds the linked body: its transform is the machine's.
    void ResolveBody() override;
    /// Freezes the linked body; releasing is the part's own.
    void SetFrozen(bool frozen) override;

    static void DescribeFields(FieldTable<LinkedBodyMachine>& fields);
};

} // namespace sitework
