/// Builds the tree of differentials and couplings between the end of a driveline and the wheels of one to four
/// driven axles (axle k owns wheels 2k, left, and 2k + 1, right), owns the nodes it made, reports the total axle
/// ratio and offers the driver's two lock selectors, which act through the shared settings at the next step.
#pragma once

#include "vehicle/drivetrain/diff_settings.h"
#include "vehicle/drivetrain/drivetrain_layout.h"

#include <memory>
#include <span>
#include <vector>

namespace sitework {

class SimNode;
class WheelSimNode;
struct CouplingSettings;

/// The driver's override of a group of differentials.
enum class LockMode { AsConfigured = 0, Locked = 1, Open = 2 };

class DrivetrainBuilder {
public:
    std::shared_ptr<DrivetrainLayout> layout;
    /// Every axle and side differential.
    std::shared_ptr<DiffSettings> axleDiffSettings;
    std::shared_ptr<DiffSettings> centerDiffSettings;
    /// Between the axles of a pair (four axles, centre modes).
    std::shared_ptr<DiffSettings> groupDiffSettings;
    std::shared_ptr<CouplingSettings> couplingSettings;

    DrivetrainBuilder();
    ~DrivetrainBuilder();
    DrivetrainBuilder(const DrivetrainBuilder&) = delete;
    DrivetrainBuilder& operator=(const DrivetrainBuilder&) = delete;

    /// Builds the tree and connects its root to output port 0 of `upstream`. Logs an error and builds nothing when a
    /// wheel that the layout needs is missing.
    void Build(std::span<WheelSimNode* const> wheels, SimNode& upstream);
    /// Total ratio from the upstream node to that axle's wheels; NaN for an axle that is not driven.
    float GetAxleRatio(int axle) const;

    LockMode GetAxleLockMode() const { return axleLockMode; }
    void SetAxleLockMode(LockMode value);
    LockMode GetCenterLockMode() const { return centerLockMode; }
    void SetCenterLockMode(LockMode value);

    /// The differentials and couplings that `Build` made.
    std::span<const std::unique_ptr<SimNode>> GetNodes() const { return nodes; }

private:
    SimNode& Diff(const std::shared_ptr<DiffSettings>& settings, SimNode& left, SimNode& right);
    SimNode& LockedPair(SimNode& left, SimNode& right);
    SimNode& Coupling(SimNode& primary, SimNode& secondary);
    bool HasWheelsFor(std::span<WheelSimNode* const> wheels, std::span<const int> axles) const;

    std::vector<std::unique_ptr<SimNode>> nodes;
    LockMode axleLockMode = LockMode::AsConfigured;
    DiffType savedAxleType = DiffType::Open;
    LockMode centerLockMode = LockMode::AsConfigured;
    DiffType savedCenterType = DiffType::Open;
    float savedCouplingLock = 1.0f;
};

} // namespace sitework
