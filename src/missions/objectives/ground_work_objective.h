/// The base of the objectives that ask the player to work the deformable ground of the mission site: it places a
/// work order on every site tile, measures the completion as the weighted progress of those orders, draws outline
/// markers whose lines clear where the ground under them was worked, and at its end writes the exact targets into
/// the ground, so that a site finished to 90 % looks finished.
#pragma once

#include "missions/objectives/mission_objective.h"
#include "missions/objectives/tile_work_entry.h"

namespace sitework {

class GroundMarkStrip;
class GroundTile;

class GroundWorkObjective : public MissionObjective {
public:
    /// The kinds of work order.
    enum WorkKind : std::int32_t { kFill = 1, kCut = 2, kLevel = 3, kSetFlag = 4 };
    /// The completion must move by more than this before the markers look at the ground again.
    static constexpr float kMarkerRefreshStep = 0.001f;
    /// A flag order with this parameter also gives the cells a gentle relief at the end.
    static constexpr std::int32_t kReliefFlag = 16;

    /// One entry per site tile, in the order of the mission's site tiles.
    std::vector<TileWorkEntry> tileWork;
    /// Write the targets into the ground when the objective ends; else when it is stopped.
    bool applyOnEnd = true;
    /// Outline of the worked area, local to the objective.
    std::vector<Vector3> points;
    bool showPointMarkers = true;
    /// Ground type of the orders; 0: any.
    std::uint8_t groundType = 0;
    bool markersFollowGround = true;
    /// The weighted sum of the tiles' measures at which the objective is complete; 0: never.
    float completionThreshold = 0.9f;

    static void DescribeFields(FieldTable<GroundWorkObjective>& fields);

    virtual std::int32_t GetWorkKind() const { return kLevel; }
    virtual std::int32_t GetWorkParameter() const { return 0; }

    float EvaluateCompletion() override;
    bool OnActivate(const ObjectiveState* savedState) override;
    void OnEnd(EndKind kind) override;
    void OnStop(EndKind kind) override;
    /// An aborted mission takes its work orders and outline off the site.
    void OnMissionEnd(EndKind kind) override;
    std::shared_ptr<ObjectiveState> MakeState(std::shared_ptr<ObjectiveState> record) override;
    void ShowInformation() override;
    void ShowTarget() override;
    /// Ground work is a task that pays: it says when it is done, and it is listed.
    bool ShowsCompletionNotice() const override { return true; }
    bool IsListedByDefault() const override { return true; }

    /// Looks at the ground under the outline again when the completion moved.
    void UpdateMarkers(float sum);
    /// Writes every target into the ground; nothing when the mission was aborted.
    void ApplyTargets(EndKind kind);
    const std::vector<Ref<GroundMarkStrip>>& GetPointMarkers() const { return pointMarkers; }

protected:
    /// A mission that goes with its scene takes its work areas off the tiles that stay.
    void OnDestroy() override;
    /// How much of the entry's tile is done, 0 to 1.
    virtual float MeasureTile(const TileWorkEntry& entry) const;
    /// The weighted sum of the tiles' measures, the markers refreshed.
    float MeasureSum();
    /// Completion of a weighted sum against a threshold.
    static float CompletionOf(float sum, float threshold);
    void DestroyMarkers();
    /// Takes the work orders off the tiles, so that a mission over leaves no planned surface behind.
    void ClearOrders();
    /// The tools are told the outline and ground type only by the filling objective.
    virtual void SetToolTarget(bool /*active*/) {}

private:
    /// The entry's tile gets its targets and its work order, starting at `startProgress`.
    void PlaceOrder(TileWorkEntry& entry, float startProgress);
    std::vector<GroundTile*> GetTiles();

    std::vector<Ref<GroundMarkStrip>> pointMarkers;
    float lastMarkerValue = 12345.0f;
    /// The orders were placed at activation; an objective that never ran writes nothing into the ground.
    bool ordersPlaced = false;
};

} // namespace sitework
