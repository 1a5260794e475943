/// The round plate of the showroom's stage that the machine stands on: it turns slowly all the while the stage is
/// shown, on the real clock, since the game is paused behind the showroom.
#pragma once

#include "engine_api/objects/behaviour.h"

namespace sitework {

class ShowroomTurntable final : public Behaviour {
public:
    /// A full turn takes 360 / this seconds.
    float degreesPerSecond = 12.0f;

    static void DescribeFields(FieldTable<ShowroomTurntable>& fields);

private:
    void Update() override;
};

} // namespace sitework
