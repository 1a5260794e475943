/// The three values of a joint's drive, as content and saves hold them, and the drive they make.
#pragma once

#include "engine_api/physics/joint_settings.h"

namespace sitework {

/// The setters keep the stored values and the drive in step. Values read from content go into the stored fields
/// alone: `ToJointDrive` uses them, while the getters read the drive.
class JointDriveSettings {
public:
    JointDriveSettings() = default;
    explicit JointDriveSettings(const JointDrive& from);
    static JointDriveSettings Create(const JointDrive& from) { return JointDriveSettings(from); }

    void SetSpring(float value);
    void SetDamper(float value);
    void SetMaximumForce(float value);

    float GetSpring() const { return drive.positionSpring; }
    float GetDamper() const { return drive.positionDamper; }
    float GetMaximumForce() const { return drive.maximumForce; }

    /// A drive of the stored values.
    JointDrive ToJointDrive() const;

    static void DescribeFields(FieldTable<JointDriveSettings>& fields);

    float spring = 0;
    float damper = 0;
    float maximumForce = 0;

private:
    JointDrive drive{0, 0, 0};
};

} // namespace sitework
