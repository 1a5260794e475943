/*
 * Checks that JointDriveSettings holds its values twice, in public fields and in a JointDrive.
 * ToJointDrive reads the fields and the getters read the drive, so writing a field directly
 * changes only the former, while the setters and Create fill both.
 */
#include "foundation/physics/joint_drive_settings.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

TEST(JointDriveSettingsTest, StoredValuesMakeTheDriveAndSettersKeepBothInStep) {
    JointDriveSettings settings;
    settings.spring = 500;
    settings.damper = 20;
    settings.maximumForce = 1e6f;
    EXPECT_EQ(settings.ToJointDrive(), (JointDrive{500, 20, 1e6f}));
    EXPECT_EQ(settings.GetSpring(), 0); // the drive follows only the setters
    EXPECT_EQ(settings.GetMaximumForce(), 0);

    // The setters overwrite the fields written above and bring the drive level with them.
    settings.SetSpring(800);
    settings.SetDamper(30);
    settings.SetMaximumForce(5);
    EXPECT_EQ(settings.GetSpring(), 800);
    EXPECT_EQ(settings.GetDamper(), 30);
    EXPECT_EQ(settings.ToJointDrive(), (JointDrive{800, 30, 5}));

    const JointDriveSettings copied = JointDriveSettings::Create({1, 2, 3});
    EXPECT_EQ(copied.GetDamper(), 2);
    EXPECT_EQ(copied.ToJointDrive(), (JointDrive{1, 2, 3}));
}

} // namespace
} // namespace sitework
