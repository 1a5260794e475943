/// Two components that prepare the object they sit on when it starts: one gives it what a trigger needs to meet
/// moving bodies (a body without gravity and a trigger box), the other switches the object off.
#pragma once

#include "engine_api/objects/behaviour.h"

namespace sitework {

class TriggerBodySetup : public Behaviour {
public:
    /// With `add`, gives the object a body without gravity and a trigger box where it has none; without, takes both
    /// away.
    void Configure(bool add);

    static void DescribeFields(FieldTable<TriggerBodySetup>& fields);

protected:
    void Start() override { Configure(true); }
};

class DeactivateOnStart : public Behaviour {
public:
    bool deactivate = true;

    static void DescribeFields(FieldTable<DeactivateOnStart>& fields);

protected:
    void Start() override;
};

} // namespace sitework
