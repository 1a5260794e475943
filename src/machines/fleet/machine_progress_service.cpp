// Counts the machines' driving toward the player's achievements (the distance driven on wheels and on tracks, the top
// speed) while the fleet lives.
#include "machines/fleet/machine_progress_service.h"

#include "career/achievements/achievement_manager.h"
#include "machines/core/machine_services.h"

namespace sitework {

MachineProgressService::MachineProgressService() {
    MachineServices::Get().progress = this;
}

MachineProgressService::~MachineProgressService() {
    if (MachineServices::Get().progress.Get() == static_cast<IMachineProgress*>(this)) {
        MachineServices::Get().progress = {};
    }
}

void MachineProgressService::AddProgress(AchievementId achievement, float amount) {
    AchievementManager::Get().AddProgress(achievement, amount);
}

bool MachineProgressService::IsCompleted(AchievementId achievement) {
    return AchievementManager::Get().IsCompleted(achievement);
}

float MachineProgressService::TopSpeedTarget() {
    return AchievementManager::Get().GetSpeedTarget();
}

} // namespace sitework
