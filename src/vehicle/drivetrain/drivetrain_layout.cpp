// Which axles of a vehicle are driven and how the drive is split between them.
#include "vehicle/drivetrain/drivetrain_layout.h"

namespace sitework {

// The count is tested first because fourAxleMode holds a value for every vehicle; with two driven
// axles it is ignored.
bool DrivetrainLayout::UsesGroupDiff() const {
    return drivenAxleCount == 4 &&
           (fourAxleMode == FourAxleMode::CenterDiff || fourAxleMode == FourAxleMode::CenterCoupling);
}

// Only the mode that belongs to the current count is read. Any count outside 2 to 4 gives false,
// including 1, which has no second axle to split with.
bool DrivetrainLayout::UsesCenterDiff() const {
    switch (drivenAxleCount) {
    case 2: return twoAxleMode == TwoAxleMode::CenterDiff;
    case 3: return threeAxleMode == ThreeAxleMode::CenterDiff;
    case 4: return fourAxleMode == FourAxleMode::CenterDiff || fourAxleMode == FourAxleMode::SideLockedCenterDiff;
    default: return false;
    }
}

// With the defaults, two axles and TwoAxleMode::Coupling, this is true and UsesCenterDiff is
// false.
bool DrivetrainLayout::UsesCoupling() const {
    switch (drivenAxleCount) {
    case 2: return twoAxleMode == TwoAxleMode::Coupling;
    case 3:
        return threeAxleMode == ThreeAxleMode::CouplingTandemPrimary ||
               threeAxleMode == ThreeAxleMode::CouplingSinglePrimary;
    case 4: return fourAxleMode == FourAxleMode::CenterCoupling || fourAxleMode == FourAxleMode::SideLockedCoupling;
    default: return false;
    }
}

} // namespace sitework
