// The three values of a joint's drive, as content and saves hold them, and the drive they make.
#include "foundation/physics/joint_drive_settings.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

// Fills the stored values and the drive alike, so the getters and `ToJointDrive` agree from the
// start.
JointDriveSettings::JointDriveSettings(const JointDrive& from)
    : spring(from.positionSpring),
      damper(from.positionDamper),
      maximumForce(from.maximumForce),
      drive{from.positionSpring, from.positionDamper, from.maximumForce} {}

// Both copies must be written: `GetSpring` reads the drive, `ToJointDrive` the stored value.
void JointDriveSettings::SetSpring(float value) {
    drive.positionSpring = value;
    spring = value;
}

void JointDriveSettings::SetDamper(float value) {
    drive.positionDamper = value;
    damper = value;
}

void JointDriveSettings::SetMaximumForce(float value) {
    drive.maximumForce = value;
    maximumForce = value;
}

JointDrive JointDriveSettings::ToJointDrive() const {
    // Built afresh, so values loaded or assigned directly to the public fields take effect here.
    return {spring, damper, maximumForce};
}

// `drive` is not a described field, so loading leaves it as it was.
void JointDriveSettings::DescribeFields(FieldTable<JointDriveSettings>& fields) {
    fields.Add("spring", &JointDriveSettings::spring);
    fields.Add("damper", &JointDriveSettings::damper);
    fields.Add("maximumForce", &JointDriveSettings::maximumForce);
}

} // namespace sitework
