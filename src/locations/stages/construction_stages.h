/// The expansion and site stages of the construction site: which stage area holds a point, whether a machine may
/// stand there by the stage reached, the change to a new expansion stage with its yard's unlock sequence, and the
/// scenery of the site stages' unfinished work. The areas, yards and prefabs are the location manager's content.
#pragma once

#include "engine_api/objects/ref.h"
#include "foundation/math/pose_value.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

class GameObject;
class LocationManager;
class Machine;
struct Vector3;

class ConstructionStages {
public:
    /// The three site-stage steps whose scenery stands for unfinished work.
    static constexpr int kSiteStepCount = 3;

    explicit ConstructionStages(LocationManager& manager) : manager(manager) {}

    /// The site stage that a game loads with: a stored stage k of 1 to 3 moves on to k + 1, and so on, while the
    /// finished work of step k is among the completed jobs (a job named as the step's result).
    static std::int32_t SiteStageOfFinishedWork(std::int32_t stored, const std::vector<std::string>& completedJobs);

    void SetEvoStage(std::int32_t stage);
    void SetSiteStage(std::int32_t stage, bool store);
    /// The stage of the first area that holds the point on the ground; 0 when none does.
    std::int32_t GetStageIdAt(const Vector3& position) const;
    bool CanPlaceMachineAt(Machine& machine, const PoseValue& pose, bool withCoupling) const;
    PoseValue FindMachinePoseAtStageLocation(Machine& machine, bool fallback, bool withCoupling) const;
    /// Channel 30 for every area the controlled machine entered or left since the last call.
    void UpdateStageAreaEvents();
    Ref<GameObject> GetSiteStageObject(int step) const { return siteStageObjects[step]; }

private:
    LocationManager& manager;
    std::array<Ref<GameObject>, kSiteStepCount> siteStageObjects;
};

} // namespace sitework
