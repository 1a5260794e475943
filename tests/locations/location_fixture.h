/// A profile on the first slot, a machine record in the world and a log of the location channels.
#pragma once

#include "foundation/events/event_channel_registry.h"
#include "machines/core/machine_record.h"
#include "support/company_test.h"

#include <string>
#include <vector>

namespace sitework::test {

/// Keeps what the location channels told.
struct ChannelLog : Trackable {
    // One entry for each event in order of arrival: true when a machine enters a place, false when
    // it leaves. Cargo events go to a list of their own.
    std::vector<bool> changes;
    std::vector<std::string> unlocks;
    std::vector<bool> cargoChanges;
    std::vector<int> evoStages;

    // The channels are static and shared by the whole program, so each object and method pair
    // added here is removed again in the destructor. A channel added to one side needs its
    // counterpart on the other, or its entry would outlive the log.
    ChannelLog() {
        EventChannelRegistry::MachineLocationChanged.Add({this, &ChannelLog::OnMachineLocationChanged});
        EventChannelRegistry::LocationUnlocked.Add({this, &ChannelLog::OnUnlocked});
        EventChannelRegistry::CargoLocationChanged.Add({this, &ChannelLog::OnCargoLocationChanged});
        EventChannelRegistry::EvoStageChanged.Add({this, &ChannelLog::OnEvoStageChanged});
    }
    ~ChannelLog() override {
        EventChannelRegistry::MachineLocationChanged.Remove({this, &ChannelLog::OnMachineLocationChanged});
        EventChannelRegistry::LocationUnlocked.Remove({this, &ChannelLog::OnUnlocked});
        EventChannelRegistry::CargoLocationChanged.Remove({this, &ChannelLog::OnCargoLocationChanged});
        EventChannelRegistry::EvoStageChanged.Remove({this, &ChannelLog::OnEvoStageChanged});
    }
    void OnMachineLocationChanged(const MachineLocationChangedArgs& args) { changes.push_back(args.entered); }
    void OnUnlocked(const LocationUnlockedArgs& args) { unlocks.push_back(args.name); }
    void OnCargoLocationChanged(const CargoLocationChangedArgs& args) { cargoChanges.push_back(args.entered); }
    void OnEvoStageChanged(const EvoStageChangedArgs& args) { evoStages.push_back(args.stage); }
};

class LocationTest : public CompanyTest {
protected:
    LocationTest() {
        record.id = 3;
        record.state = MachineRecord::kInUse;
    }

    /// The machine's four corners about a point on the ground, 2 m to each side.
    static std::vector<Vector3> Corners(float x, float z) {
        // The corners go round the square in order, all at height 10. Corners(0, 0) gives (-2, 10,
        // -2), (2, 10, -2), (2, 10, 2) and (-2, 10, 2).
        return {{x - 2, 10, z - 2}, {x + 2, 10, z - 2}, {x + 2, 10, z + 2}, {x - 2, 10, z + 2}};
    }

    MachineRecord record;
    // Declared ahead of the two references below, which bind to its vectors: members are
    // initialised in the order of their declaration.
    ChannelLog log;
    std::vector<bool>& changes = log.changes;
    std::vector<std::string>& unlocks = log.unlocks;
};

} // namespace sitework::test
