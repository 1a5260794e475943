/// The achievements that driving advances.
#pragma once

#include "foundation/events/achievement_id.h"

namespace sitework {

class IMachineProgress {
public:
    virtual ~IMachineProgress() = default;

    virtual void AddProgress(AchievementId achievement, float amount) = 0;
    virtual bool IsCompleted(AchievementId achievement) = 0;
    /// km/h that count as top speed.
    virtual float TopSpeedTarget() = 0;
};

} // namespace sitework
