/// Three counters of the fleet: machines out in the world of the most allowed, machines at the depot, and rented
/// machines whose rent is running.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <vector>

namespace sitework {

class MachineRecord;
class Text;

class FleetSummaryWidget : public ManagedBehaviour {
public:
    static constexpr std::string_view kSeparator = " / ";

    Ref<Text> inWorldText;
    Ref<Text> depotText;
    Ref<Text> pendingText;

    static void DescribeFields(FieldTable<FleetSummaryWidget>& fields);

    struct Counts {
        int inWorld = 0;
        int atDepot = 0;
        int rented = 0;
    };
    static Counts Count(const std::vector<MachineRecord>& records);

    /// True refreshes first.
    void SetVisible(bool visible);
    void Refresh();
};

} // namespace sitework
