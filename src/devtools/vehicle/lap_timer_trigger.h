/// A sector start of a lap timer's course: when something enters its trigger it tells the timer on its own object or
/// the nearest one above it.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/physics/collision.h"

namespace sitework {

class LapTimer;

class LapTimerTrigger final : public Behaviour, public ITriggerListener {
public:
    /// The sector that starts here; 0 is the start and finish line.
    int sectorIndex = 0;

    static void DescribeFields(FieldTable<LapTimerTrigger>& fields);

    Ref<LapTimer> GetTimer() const { return timer; }
    void OnTriggerEnter(Collider& other) override;

protected:
    void Start() override;

private:
    Ref<LapTimer> timer;
};

} // namespace sitework
