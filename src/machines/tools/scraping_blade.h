/// The blade of a dozer, carried on a jointed arm. A fixed set of sample points on the blade is compared with the
/// deformable ground every frame: driving forward or raising the arm, every point under the ground cuts its cell
/// down to the point and lays what it removed, a step at a time, on the cells ahead, where it piles up. High ground
/// ahead holds the vehicle back, capped cells stop the player's machine, and while the blade works the machine's
/// speed is limited. Reversing smooths the cells behind the blade.
#pragma once

#include "engine_api/math/bounds.h"
#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "machines/core/machine_component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

class MachineSoundLink;
class Collider;
class JointedMachinePart;

class ScrapingBlade final : public MachineComponent {
public:
    ScrapingBlade();
    ~ScrapingBlade() override;

    /// `debugFlags` bit that draws the sample points.
    static constexpr int kDrawPointsFlag = 1;
    /// Spacing of the baked sample points (m).
    static constexpr float kBakeSpacing = 0.12f;
    /// A point cuts this far below itself, so that the blade leaves a clean floor (m).
    static constexpr float kCutMargin = 0.06f;
    /// Depths and loads at or below this are nothing (m).
    static constexpr float kMinLoad = 0.01f;
    /// Travel or arm rise above this counts as moving.
    static constexpr float kMinMotion = 0.001f;
    /// Cells, ahead of a point, where high ground counts as an obstacle.
    static constexpr int kNearObstacleCells = 5;
    static constexpr int kFarObstacleCells = 9;
    /// Extra room between two target cells of the laying, on top of a cell size (m).
    static constexpr float kTargetGap = 0.05f;
    /// Targets up to this one are marked as freshly pushed.
    static constexpr int kFreshTargets = 3;
    /// Where the load that found no room goes, in target spacings ahead.
    static constexpr int kDumpTargets = 3;
    static constexpr float kLayBlend = 0.5f;
    static constexpr float kSmoothBlend = 0.3f;

    // Settings.
    /// Blade-local sample points, baked by `BakePoints`.
    std::vector<Vector3> points;
    /// Per point: the height that the point carries (m).
    std::vector<float> pointLoads;
    /// Per point: it cut in the last forward frame.
    std::vector<bool> pointCutting;
    Bounds bakeBounds{Vector3::Zero(), Vector3::One()};
    std::vector<Ref<Collider>> bakeColliders;
    int debugFlags = 0;
    /// The arm that carries the blade; the part's own when not set.
    Ref<JointedMachinePart> arm;
    /// How many cells ahead material may be laid, from `pushDistance` at set-up.
    int pushCells = 0;
    float pushDistance = 3.0f;
    /// Height moved from a point's load to one target cell at a time (m).
    float moveStep = 0.1f;
    /// Scales the blade's speed (m/s) into the number of cells skipped before the first target.
    float pushAheadFactor = 40.0f;
    /// Ground ahead this much above a point's ground is an obstacle; also the highest a pile is laid (m).
    float maxPileHeight = 1.5f;
    float workSpeedLimit = 6.0f;
    bool debugDraw = true;
    /// Its second input is the distance moved while working.

    // MachineComponent.
    void OnInitialize() override;
    void OnMachineUpdate() override { WorkGround(); }
    void OnMachineLateUpdate() override;

    /// One frame of ground work.
    void WorkGround();

    bool IsOverGround() const { return overGround; }
    bool IsSpeedLimitApplied() const { return speedLimitApplied; }
    /// Samples the bake colliders over `bakeBounds` into `points`, and sizes the per-point arrays to them.
    void BakePoints();
    void DrawPoints() const;

    MachineSoundLink& Sound() { return *soundLink; }

    static void DescribeFields(FieldTable<ScrapingBlade>& fields);

private:
    std::unique_ptr<MachineSoundLink> soundLink;
    struct FrameState;

    void WorkForward(FrameState& frame);
    /// Lays point `i`'s load on the cells ahead of `w`, from the source cell at ground height `g`.
    void LayDown(FrameState& frame, std::size_t i, const Vector3& w, float g);
    void SmoothBehind(FrameState& frame);
    /// High ground 5 or 9 cells ahead of `w`, over ground height `g`.
    bool FindObstacle(const Vector3& w, float g) const;
    void Resist();
    void ClearResistance();
    void ApplySpeedLimit(const FrameState& frame);
    void DebugBox(const Vector3& center, float edge, const Color& color) const;

    bool speedLimitApplied = false;
    Vector3 lastPosition;
    float lastArmPosition = 0;
    /// `lastPosition` and `lastArmPosition` are those of a frame, not the start's zeros.
    bool hasLastPose = false;
    bool overGround = false;
};

} // namespace sitework
