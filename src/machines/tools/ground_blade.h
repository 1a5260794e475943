/// A blade that shapes the ground while its machine drives: wherever a sample point across the blade lies below the
/// surface, the ground is lowered to the blade and half of what came out heaps up on either side of it, beside the
/// blade and not on the ground that its other sample points cut. It feeds
/// the machine's sound with how far the blade moves while it works, limits the machine's speed while the blade is
/// lowered past a threshold, toggles its arm between its two positions, and tells the action menu whether it stands
/// over loaded ground.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "machines/core/machine_component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

class MachineSoundLink;
class GroundTile;
class JointedMachinePart;

class GroundBlade final : public MachineComponent {
public:
    GroundBlade();
    ~GroundBlade() override;

    /// A threshold of exactly this leaves the speed alone.
    static constexpr float kNoLimitThreshold = 0.5f;

    // Settings.
    /// Sample origin, part-local.
    Vector3 bladeOffset;
    /// The arm that moves the blade; the part's own when not set.
    Ref<JointedMachinePart> bladePart;
    std::int32_t sampleCount = 1;
    /// Distance between neighbouring sample points (m).
    float sampleSpacing = 0;
    float workSpeedLimit = 6;
    /// Position fraction beyond which the blade counts as lowered: below it when under 0.5, above it when over.
    float lowerThreshold = kNoLimitThreshold;
    /// The part whose position is compared with the threshold; `bladePart` when not set.
    Ref<JointedMachinePart> limitPart;

    // MachineComponent.
    void OnInitialize() override;
    void OnMachineUpdate() override;

    /// The menu's action: the arm goes to its other position.
    void ToggleBlade();
    bool IsOnGroundTile() const { return onGroundTile; }
    bool IsSpeedLimited() const { return speedLimited; }
    const Vector3& GetSamplePoint() const { return samplePoint; }

    MachineSoundLink& Sound() { return *soundLink; }

    static void DescribeFields(FieldTable<GroundBlade>& fields);

private:
    std::unique_ptr<MachineSoundLink> soundLink;
    /// Lowers the ground at the sample point `q`; false when there is nothing to cut.
    bool WorkPoint(const Vector3& q);
    /// Heaps `height` on the side point when it lies in another cell than the sample points of this pass.
    void RaiseSide(const Vector3& side, float height);
    bool IsSampleCell(const GroundTile* tile, std::int32_t col, std::int32_t row) const;
    void UpdateSpeedLimit();

    float lastBladePosition = 0;
    float cellSize = 0;
    /// The cell under the last sample point.
    std::int32_t currentCol = 0;
    std::int32_t currentRow = 0;
    GroundTile* currentTile = nullptr;
    Vector3 samplePoint;
    Vector3 sidePoint;
    bool speedLimited = false;
    Vector3 lastPosition;
    /// `lastPosition` and `lastBladePosition` are those of an update, not the start's zeros.
    bool hasLastPose = false;
    bool onGroundTile = false;

    struct SampleCell {
        const GroundTile* tile;
        std::int32_t col;
        std::int32_t row;
    };
    /// The cells under this pass's sample points, which no side heap may fill again.
    std::vector<SampleCell> sampleCells;
};

} // namespace sitework
