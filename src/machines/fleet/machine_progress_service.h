/// Counts the machines' driving toward the player's achievements (the distance driven on wheels and on tracks, the
/// top speed) while the fleet lives.
#pragma once

#include "engine_api/objects/trackable.h"
#include "machines/core/i_machine_progress.h"

namespace sitework {

class MachineProgressService final : public Trackable, public IMachineProgress {
public:
    /// Puts itself in for the machines at once; the destructor takes itself out.
    MachineProgressService();
    ~MachineProgressService() override;
    MachineProgressService(const MachineProgressService&) = delete;
    MachineProgressService& operator=(const MachineProgressService&) = delete;

    void AddProgress(AchievementId achievement, float amount) override;
    bool IsCompleted(AchievementId achievement) override;
    float TopSpeedTarget() override;
};

} // namespace sitework
