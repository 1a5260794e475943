// Builds the tree of differentials and couplings between the end of a driveline and the wheels of one to four driven
// axles (axle k owns wheels 2k, left, and 2k + 1, right), owns the nodes it made, reports the total axle ratio and
// offers the driver's two lock selectors, which act through the shared settings at the next step.
#include "vehicle/drivetrain/drivetrain_builder.h"

#include "engine_api/system/log.h"
#include "vehicle/drivetrain/coupling_node.h"
#include "vehicle/drivetrain/coupling_settings.h"
#include "vehicle/drivetrain/diff_node.h"
#include "vehicle/drivetrain/wheel_sim_node.h"

#include <array>
#include <limits>

namespace sitework {
namespace {

// Compares unequal to everything, itself included, so a caller has to test for it with isnan and
// not with ==.
constexpr float kNotDriven = std::numeric_limits<float>::quiet_NaN();

} // namespace

// One settings object per role, handed to each node of that role; a change to it reaches all of
// them at their next propagation, without a rebuild.
DrivetrainBuilder::DrivetrainBuilder()
    : layout(std::make_shared<DrivetrainLayout>()),
      axleDiffSettings(std::make_shared<DiffSettings>()),
      centerDiffSettings(std::make_shared<DiffSettings>()),
      groupDiffSettings(std::make_shared<DiffSettings>()),
      couplingSettings(std::make_shared<CouplingSettings>()) {}

DrivetrainBuilder::~DrivetrainBuilder() = default;

// `left` hangs on output 0 and `right` on output 1. The node lives on the heap, so the returned
// reference stays valid while `nodes` grows.
SimNode& DrivetrainBuilder::Diff(const std::shared_ptr<DiffSettings>& settings, SimNode& left, SimNode& right) {
    SimNode& node = *nodes.emplace_back(std::make_unique<DiffNode>(settings));
    SimNode::Connect(left, 0, node, 0);
    SimNode::Connect(right, 0, node, 1);
    return node;
}

// The settings are made fresh for each pair instead of taken from the shared ones: the lock
// selectors cannot open the pair, and its ratio of 1 adds nothing to the axle ratio.
SimNode& DrivetrainBuilder::LockedPair(SimNode& left, SimNode& right) {
    // Both outputs turn together.
    auto settings = std::make_shared<DiffSettings>();
    settings->diffType = DiffType::Locked;
    settings->ratio = 1.0f;
    return Diff(settings, left, right);
}

// The order matters: `primary`, on output 0, takes the whole input torque, `secondary` only what
// the coupling transfers.
SimNode& DrivetrainBuilder::Coupling(SimNode& primary, SimNode& secondary) {
    SimNode& node = *nodes.emplace_back(std::make_unique<CouplingNode>(couplingSettings));
    SimNode::Connect(primary, 0, node, 0);
    SimNode::Connect(secondary, 0, node, 1);
    return node;
}

// Axle 1 owns wheels 2 and 3 and so needs at least four entries. Only the indices are checked; the
// entries themselves must not be null.
bool DrivetrainBuilder::HasWheelsFor(std::span<WheelSimNode* const> wheels, std::span<const int> axles) const {
    for (const int axle : axles) {
        if (axle < 0 || 2 * axle + 1 >= static_cast<int>(wheels.size())) {
            return false;
        }
    }
    return true;
}

// Works from the wheels up: axle or side groups first, then what joins them, last the link to
// `upstream`. An axle count outside 1 to 4 builds nothing and logs nothing.
void DrivetrainBuilder::Build(std::span<WheelSimNode* const> wheels, SimNode& upstream) {
    const DrivetrainLayout& l = *layout;
    const int count = l.drivenAxleCount;
    if (count < 1 || count > 4) {
        return;
    }
    const std::array<int, 4> axles = {l.firstAxle, l.secondAxle, l.thirdAxle, l.fourthAxle};
    // Checked before the first node is made, so a bad layout leaves `nodes` and the connections as
    // they were.
    if (!HasWheelsFor(wheels, std::span(axles).first(static_cast<std::size_t>(count)))) {
        if (count == 1) {
            Log::Error("The driven axle {} has no wheels among the {} wheel nodes", l.firstAxle, wheels.size());
        } else {
            Log::Error("One of the {} driven axles has no wheels among the {} wheel nodes", count, wheels.size());
        }
        return;
    }
    // `index` is the place among the driven axles, not the axle number: with `secondAxle` 2,
    // left(1) is wheel 4.
    const auto left = [&](int index) -> SimNode& { return *wheels[static_cast<std::size_t>(2 * axles[index])]; };
    const auto right = [&](int index) -> SimNode& { return *wheels[static_cast<std::size_t>(2 * axles[index] + 1)]; };
    // Makes and connects a new differential at every call, so call it once per axle.
    const auto axle = [&](int index) -> SimNode& { return Diff(axleDiffSettings, left(index), right(index)); };

    SimNode* root = nullptr;
    switch (count) {
    case 1: root = &axle(0); break;
    case 2:
        switch (l.twoAxleMode) {
        case TwoAxleMode::CenterDiff: root = &Diff(centerDiffSettings, axle(0), axle(1)); break;
        case TwoAxleMode::Coupling: root = &Coupling(axle(0), axle(1)); break;
        case TwoAxleMode::SideLocked:
            // The only open point here is between left and right; front and rear wheels of a side
            // turn together. The final drive therefore counts once.
            root = &Diff(axleDiffSettings, LockedPair(left(0), left(1)), LockedPair(right(0), right(1)));
            break;
        }
        break;
    case 3: {
        // The second and third driven axles form the tandem, locked side by side behind one
        // differential. It carries the same ratio as the single axle's, so both branches are
        // geared alike.
        SimNode& tandem = Diff(axleDiffSettings, LockedPair(left(1), left(2)), LockedPair(right(1), right(2)));
        SimNode& single = axle(0);
        switch (l.threeAxleMode) {
        case ThreeAxleMode::CenterDiff: root = &Diff(centerDiffSettings, single, tandem); break;
        case ThreeAxleMode::CouplingTandemPrimary: root = &Coupling(tandem, single); break;
        case ThreeAxleMode::CouplingSinglePrimary: root = &Coupling(single, tandem); break;
        }
        break;
    }
    case 4:
        switch (l.fourAxleMode) {
        case FourAxleMode::CenterDiff:
        case FourAxleMode::CenterCoupling: {
            SimNode& front = Diff(groupDiffSettings, axle(0), axle(1));
            SimNode& rear = Diff(groupDiffSettings, axle(2), axle(3));
            root = l.fourAxleMode == FourAxleMode::CenterDiff ? &Diff(centerDiffSettings, front, rear)
                                                              : &Coupling(front, rear);
            break;
        }
        case FourAxleMode::SideLockedCenterDiff:
        case FourAxleMode::SideLockedCoupling:
        case FourAxleMode::FullySideLocked: {
            // Left and right pairs of the front two axles, then of the rear two.
            SimNode& g1 = LockedPair(left(0), left(1));
            SimNode& g2 = LockedPair(right(0), right(1));
            SimNode& g3 = LockedPair(left(2), left(3));
            SimNode& g4 = LockedPair(right(2), right(3));
            if (l.fourAxleMode == FourAxleMode::FullySideLocked) {
                // Joins all four wheels of each side, leaving one differential between the sides.
                root = &Diff(axleDiffSettings, LockedPair(g1, g3), LockedPair(g2, g4));
                break;
            }
            SimNode& front = Diff(axleDiffSettings, g1, g2);
            SimNode& rear = Diff(axleDiffSettings, g3, g4);
            root = l.fourAxleMode == FourAxleMode::SideLockedCenterDiff ? &Diff(centerDiffSettings, front, rear)
                                                                        : &Coupling(front, rear);
            break;
        }
        }
        break;
    }
    // Still null when the mode is none of the listed values; `upstream` then stays unconnected.
    if (root != nullptr) {
        SimNode::Connect(*root, 0, upstream, 0);
    }
}

// The product of the final drives between the driveline's end and the wheels; couplings and locked
// pairs count as 1. With axle ratio 3.7 and centre ratio 2, two axles on a centre differential
// give 7.4, on a coupling 3.7. It repeats the choices of Build, so a change to the tree there
// needs the same change here.
float DrivetrainBuilder::GetAxleRatio(int axle) const {
    const DrivetrainLayout& l = *layout;
    const std::array<int, 4> axles = {l.firstAxle, l.secondAxle, l.thirdAxle, l.fourthAxle};
    bool driven = false;
    for (int i = 0; i < l.drivenAxleCount && i < 4; ++i) {
        driven = driven || axles[static_cast<std::size_t>(i)] == axle;
    }
    if (!driven) {
        return kNotDriven;
    }
    float ratio = axleDiffSettings->ratio;
    switch (l.drivenAxleCount) {
    case 2:
        if (l.twoAxleMode == TwoAxleMode::CenterDiff) {
            ratio *= centerDiffSettings->ratio;
        }
        break;
    case 3:
        if (l.threeAxleMode == ThreeAxleMode::CenterDiff) {
            ratio *= centerDiffSettings->ratio;
        }
        break;
    case 4:
        // Has to hold for exactly the modes in which Build uses `groupDiffSettings`: CenterDiff
        // and CenterCoupling.
        if (l.UsesGroupDiff()) {
            ratio *= groupDiffSettings->ratio;
        }
        if (l.fourAxleMode == FourAxleMode::CenterDiff || l.fourAxleMode == FourAxleMode::SideLockedCenterDiff) {
            ratio *= centerDiffSettings->ratio;
        }
        break;
    default: break;
    }
    return ratio;
}

void DrivetrainBuilder::SetAxleLockMode(LockMode value) {
    if (value == axleLockMode) {
        return;
    }
    // Saved only when leaving AsConfigured. Going from Locked to Open would otherwise store Locked
    // as the configured type. A type set from elsewhere while a selector mode is active is lost on
    // the return to AsConfigured.
    if (axleLockMode == LockMode::AsConfigured) {
        savedAxleType = axleDiffSettings->diffType;
    }
    switch (value) {
    case LockMode::Locked: axleDiffSettings->diffType = DiffType::Locked; break;
    case LockMode::Open: axleDiffSettings->diffType = DiffType::Open; break;
    case LockMode::AsConfigured: axleDiffSettings->diffType = savedAxleType; break;
    }
    axleLockMode = value;
}

// Sets both the centre differential and the coupling, since the layout decides which of them is in
// the tree. The group differentials of a four-axle layout follow neither selector.
void DrivetrainBuilder::SetCenterLockMode(LockMode value) {
    if (value == centerLockMode) {
        return;
    }
    if (centerLockMode == LockMode::AsConfigured) {
        savedCenterType = centerDiffSettings->diffType;
        savedCouplingLock = couplingSettings->lockFactor;
    }
    switch (value) {
    case LockMode::Locked:
        centerDiffSettings->diffType = DiffType::Locked;
        couplingSettings->lockFactor = 1.0f;
        break;
    case LockMode::Open:
        centerDiffSettings->diffType = DiffType::Open;
        // At lock factor 0 the coupling's bound falls to its preload, so with a preload of 50 it
        // can still carry up to 50 N m.
        couplingSettings->lockFactor = 0.0f;
        break;
    case LockMode::AsConfigured:
        centerDiffSettings->diffType = savedCenterType;
        couplingSettings->lockFactor = savedCouplingLock;
        break;
    }
    // Stored last, because the tests above need the mode being left.
    centerLockMode = value;
}

} // namespace sitework
