// The content fields of the drivetrain's settings records, which a machine prefab sets inside its controller.
#include "engine_api/resources/field_table.h"
#include "vehicle/drivetrain/brake_settings.h"
#include "vehicle/drivetrain/clutch_settings.h"
#include "vehicle/drivetrain/diff_settings.h"
#include "vehicle/drivetrain/drivetrain_layout.h"
#include "vehicle/drivetrain/engine_settings.h"
#include "vehicle/drivetrain/retarder_settings.h"
#include "vehicle/drivetrain/transmission_settings.h"

namespace sitework {

// The strings are the keys that content uses, so renaming a member is harmless but changing its
// string breaks prefabs that set it. Every member of the record is listed except idleMode, which
// therefore has to be set from code.
void EngineSettings::DescribeFields(FieldTable<EngineSettings>& fields) {
    fields.Add("idleRpm", &EngineSettings::idleRpm);
    fields.Add("peakTorqueRpm", &EngineSettings::peakTorqueRpm);
    fields.Add("maxRpm", &EngineSettings::maxRpm);
    // These two act together in EngineSimNode::TakeMomentum: smoothRate has no effect while
    // smoothMomentum is false.
    fields.Add("smoothMomentum", &EngineSettings::smoothMomentum);
    fields.Add("smoothRate", &EngineSettings::smoothRate);
    // Both torques are net. EngineSimNode::GetFullTorque adds the friction at that rpm, so raising
    // a friction field also raises the gross curve.
    fields.Add("idleTorque", &EngineSettings::idleTorque);
    fields.Add("peakTorque", &EngineSettings::peakTorque);
    fields.Add("curveStartShape", &EngineSettings::curveStartShape);
    fields.Add("curveEndShape", &EngineSettings::curveEndShape);
    // Must not be zero, as EngineSimNode::GetRpm divides the momentum by it.
    fields.Add("inertia", &EngineSettings::inertia);
    fields.Add("frictionConstant", &EngineSettings::frictionConstant);
    fields.Add("frictionLinear", &EngineSettings::frictionLinear);
    // Squared before use, so the default 0.01 contributes 0.0001 N m per (rad/s)², and doubling
    // the field quadruples that share.
    fields.Add("frictionQuadratic", &EngineSettings::frictionQuadratic);
    fields.Add("revLimiter", &EngineSettings::revLimiter);
    fields.Add("revLimitRpm", &EngineSettings::revLimitRpm);
    fields.Add("revLimitCutTime", &EngineSettings::revLimitCutTime);
    fields.Add("canStall", &EngineSettings::canStall);
    // Places the start of the curve at idleRpm x 0.5 x this value: 1000 rpm and 0.5 give 250 rpm,
    // below which the engine makes no torque.
    fields.Add("lowCurveShape", &EngineSettings::lowCurveShape);
    fields.Add("stallFriction", &EngineSettings::stallFriction);
    fields.Add("starterStrength", &EngineSettings::starterStrength);
    fields.Add("fuelPerRevolution", &EngineSettings::fuelPerRevolution);
}

// In EngineSimNode::ClutchTorque, maxTorque matters only to the torque-limited clutch, and the two
// engage fields only to the centrifugal one. The clutch type itself is not offered to content
// here.
void ClutchSettings::DescribeFields(FieldTable<ClutchSettings>& fields) {
    fields.Add("maxTorque", &ClutchSettings::maxTorque);
    fields.Add("engageRpm", &ClutchSettings::engageRpm);
    fields.Add("engageShape", &ClutchSettings::engageShape);
}

// The plain and the auto shift speeds are separate members under separate keys, so setting one
// pair leaves the other unchanged.
void TransmissionSettings::DescribeFields(FieldTable<TransmissionSettings>& fields) {
    fields.Add("automatic", &TransmissionSettings::automatic);
    fields.Add("forwardRatios", &TransmissionSettings::forwardRatios);
    fields.Add("reverseRatios", &TransmissionSettings::reverseRatios);
    fields.Add("lowSpeedLimit", &TransmissionSettings::lowSpeedLimit);
    fields.Add("parkNeedsBrake", &TransmissionSettings::parkNeedsBrake);
    fields.Add("hasPark", &TransmissionSettings::hasPark);
    fields.Add("clutchTime", &TransmissionSettings::clutchTime);
    fields.Add("shiftAssist", &TransmissionSettings::shiftAssist);
    fields.Add("stallRpm", &TransmissionSettings::stallRpm);
    fields.Add("launchRpm", &TransmissionSettings::launchRpm);
    fields.Add("downshiftRpm", &TransmissionSettings::downshiftRpm);
    fields.Add("upshiftRpm", &TransmissionSettings::upshiftRpm);
    fields.Add("upshiftInterval", &TransmissionSettings::upshiftInterval);
    fields.Add("downshiftInterval", &TransmissionSettings::downshiftInterval);
    fields.Add("shiftDuration", &TransmissionSettings::shiftDuration);
    fields.Add("shiftDelay", &TransmissionSettings::shiftDelay);
    fields.Add("autoDownshiftRpm", &TransmissionSettings::autoDownshiftRpm);
    fields.Add("autoUpshiftRpm", &TransmissionSettings::autoUpshiftRpm);
    fields.Add("lowSpeedGear", &TransmissionSettings::lowSpeedGear);
}

void BrakeSettings::DescribeFields(FieldTable<BrakeSettings>& fields) {
    fields.Add("maxBrakeTorque", &BrakeSettings::maxBrakeTorque);
    fields.Add("brakeBalance", &BrakeSettings::brakeBalance);
    fields.Add("maxHandbrakeTorque", &BrakeSettings::maxHandbrakeTorque);
    fields.Add("handbrakeBalance", &BrakeSettings::handbrakeBalance);
    fields.Add("absEnabled", &BrakeSettings::absEnabled);
    fields.Add("absTorqueFactor", &BrakeSettings::absTorqueFactor);
    fields.Add("absSlipMargin", &BrakeSettings::absSlipMargin);
}

// Content chooses the number and order of the driven axles, but the three mode fields are not
// listed, so the way the drive is split comes from code or from the defaults.
void DrivetrainLayout::DescribeFields(FieldTable<DrivetrainLayout>& fields) {
    fields.Add("drivenAxleCount", &DrivetrainLayout::drivenAxleCount);
    // These hold axle indices, not wheel indices: the default firstAxle of 1 means wheels 2 and 3.
    fields.Add("firstAxle", &DrivetrainLayout::firstAxle);
    fields.Add("secondAxle", &DrivetrainLayout::secondAxle);
    fields.Add("thirdAxle", &DrivetrainLayout::thirdAxle);
    fields.Add("fourthAxle", &DrivetrainLayout::fourthAxle);
}

void DiffSettings::DescribeFields(FieldTable<DiffSettings>& fields) {
    fields.Add("ratio", &DiffSettings::ratio);
    fields.Add("preload", &DiffSettings::preload);
    fields.Add("driveLock", &DiffSettings::driveLock);
    fields.Add("coastLock", &DiffSettings::coastLock);
}

void RetarderSettings::DescribeFields(FieldTable<RetarderSettings>& fields) {
    fields.Add("levels", &RetarderSettings::levels);
    // The clutch record uses the same key. The two do not clash, because each settings type has
    // its own FieldTable.
    fields.Add("maxTorque", &RetarderSettings::maxTorque);
    fields.Add("curveStartRpm", &RetarderSettings::curveStartRpm);
    fields.Add("curveEndRpm", &RetarderSettings::curveEndRpm);
    fields.Add("curveShape", &RetarderSettings::curveShape);
}

} // namespace sitework
