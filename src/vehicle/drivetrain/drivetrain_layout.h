/// Which axles of a vehicle are driven and how the drive is split between them.
#pragma once

namespace sitework {

template <class T>
class FieldTable;

/// Two driven axles.
enum class TwoAxleMode { CenterDiff = 0, Coupling = 1, SideLocked = 2 };
/// Three driven axles: a single axle and a tandem.
enum class ThreeAxleMode { CenterDiff = 0, CouplingTandemPrimary = 1, CouplingSinglePrimary = 2 };
/// Four driven axles in two pairs.
enum class FourAxleMode {
    CenterDiff = 0,
    CenterCoupling = 1,
    SideLockedCenterDiff = 2,
    SideLockedCoupling = 3,
    FullySideLocked = 4
};

struct DrivetrainLayout {
    /// 1 to 4; other values build nothing.
    int drivenAxleCount = 2;
    /// The axle index (wheels 2k and 2k + 1) of driven axles 1 to 4.
    int firstAxle = 1;
    int secondAxle = 0;
    int thirdAxle = 2;
    int fourthAxle = 3;
    TwoAxleMode twoAxleMode = TwoAxleMode::Coupling;
    ThreeAxleMode threeAxleMode = ThreeAxleMode::CouplingTandemPrimary;
    FourAxleMode fourAxleMode = FourAxleMode::SideLockedCoupling;

    /// Pairs of axles joined by their own differentials.
    bool UsesGroupDiff() const;
    bool UsesCenterDiff() const;
    bool UsesCoupling() const;

    /// What content may set.
    static void DescribeFields(FieldTable<DrivetrainLayout>& fields);
};

} // namespace sitework
