// Limits a machine's speed while one of its jointed parts is out of its transport position: an excavator may not race
// with its boom up.
#include "machines/joints/part_position_speed_limit.h"

#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/i_coupling_point.h"
#include "machines/core/machine.h"
#include "machines/joints/jointed_machine_part.h"

#include <cmath>

namespace sitework {

// Compares each watched part's position with its stored position, in list order, and lets the
// first one out of tolerance set the speed limit of a target machine. The target is looked up
// again on every pass, because the coupling decides whether it is this machine or its host. A pass
// that finds no part out of place lowers the flag again, as do going idle and removal.
void PositionSpeedEntry::DescribeFields(FieldTable<PositionSpeedEntry>& fields) {
    fields.Add("part", &PositionSpeedEntry::part);
    fields.Add("tolerance", &PositionSpeedEntry::tolerance);
    fields.Add("limitSpeed", &PositionSpeedEntry::limitSpeed);
}

// Null for any other coupling state, or when no host coupling is found, so callers must test the
// result.
Machine* PartPositionSpeedLimit::TargetMachine() const {
    Machine& owner = GetMachine();
    switch (owner.GetCouplingFlags()) {
    case Machine::kFree:
    case Machine::kHasImplement: return &owner;
    case Machine::kOnHost:
        if (const Ref<ICouplingPoint> host = owner.GetHostCoupling()) {
            return host->OwnerMachine().Get();
        }
        return nullptr;
    default: return nullptr;
    }
}

void PartPositionSpeedLimit::CheckEntries() {
    for (const PositionSpeedEntry& entry : entries) {
        if (entry.part && !entry.part->HasLimits()) {
            Log::Error(GetGameObject(), "The speed limit watches '{}', which has no limits", entry.part->Name());
        }
    }
}

void PartPositionSpeedLimit::UpdateSpeedLimit() {
    Machine* target = TargetMachine();
    if (!target) {
        return;
    }
    // The first match wins, so a later entry with a lower speed has no effect while an earlier one
    // is out of place.
    for (const PositionSpeedEntry& entry : entries) {
        // With a stored position of 0.2 and a tolerance of 0.1, a part at 0.25 passes and one at
        // 0.35 limits the speed.
        if (entry.part && std::abs(entry.part->GetPosition() - entry.part->storedPosition) > entry.tolerance) {
            target->speedThreshold = entry.limitSpeed;
            target->SetPartSpeedFlag(true);
            return;
        }
    }
    // Only the flag is reset; the threshold keeps its last value.
    target->SetPartSpeedFlag(false);
}

void PartPositionSpeedLimit::ClearSpeedLimit() {
    if (!IsOwnerActive()) {
        return;
    }
    if (Machine* target = TargetMachine()) {
        target->SetPartSpeedFlag(false);
    }
}

// Changes to other states leave the flag to the next update.
void PartPositionSpeedLimit::OnMachineStateChanged(int /*oldState*/, int newState) {
    if (newState == Machine::kIdle) {
        ClearSpeedLimit(); // a machine left behind limits nobody
    }
}

void PartPositionSpeedLimit::DescribeFields(FieldTable<PartPositionSpeedLimit>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("entries", &PartPositionSpeedLimit::entries);
}

SITEWORK_MACHINE_PART(PartPositionSpeedLimit);

} // namespace sitework
