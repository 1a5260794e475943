/// The base of a fixed installation of a location, such as a silo or a place that buys material: its per-frame work
/// runs only while a machine is inside its location, which it learns from the machines' location events.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <string>

namespace sitework {

struct MachineLocationChangedArgs;

class LocationBoundBehaviour : public ManagedBehaviour {
public:
    /// The location that the installation belongs to.
    std::string locationName;

    void Init() override;

    static void DescribeFields(FieldTable<LocationBoundBehaviour>& fields);

protected:
    void OnDestroy() override;

    /// A machine entered or left a location. The base subscribes the per-frame work when one entered this location,
    /// and unsubscribes it once the last one has left.
    virtual void OnLocationEvent(const MachineLocationChangedArgs& args);
    /// Whether the event is about this installation's location.
    bool IsOwnLocation(const MachineLocationChangedArgs& args) const;
    /// Before the installation goes; the base takes it off its channels.
    virtual void Teardown();

private:
    void HandleLocationEvent(const MachineLocationChangedArgs& args) { OnLocationEvent(args); }

    bool listening = false;
};

} // namespace sitework
