/// The achievements that driving advances.
#pragma once

namespace sitework {

class IMachineProgress {
public:
    virtual ~IMachineProgress() = default;

    virtual void AddProgress(int achievement, float amount) = 0;
    virtual bool IsCompleted(int achievement) = 0;
    /// km/h that count as top speed.
    virtual float TopSpeedTarget() = 0;
};

} // namespace sitework
