/// Tells the game's listeners that it is busy, for a developer who wants to see how the interface behaves while it
/// waits, without setting the busy bit of the game's flags.
#pragma once

#include "engine_api/objects/behaviour.h"

namespace sitework {

/// The registry that gathers a type's static members for the developers' commands. Only whether one stands matters
/// here: the busy broadcast speaks only then. One at a time; the last made is the one that stands.
class MemberScanRegistry {
public:
    MemberScanRegistry();
    ~MemberScanRegistry();
    MemberScanRegistry(const MemberScanRegistry&) = delete;
    MemberScanRegistry& operator=(const MemberScanRegistry&) = delete;

    /// Null until one is made, and again once it is gone.
    static MemberScanRegistry* Instance();
};

class BusyBroadcaster final : public Behaviour {
public:
    static void DescribeFields(FieldTable<BusyBroadcaster>& fields);

    /// Warns in the log, then raises the busy-changed channel with "busy" from the application's configuration,
    /// only while the console's registry stands and the configuration has been given. The flags stay as they are.
    static void RaiseBusy();
};

} // namespace sitework
