/// The built-in clutch of an engine: how its engagement follows the pedal or the engine speed.
#pragma once

namespace sitework {

template <class T>
class FieldTable;

enum class ClutchType { Proportional = 0, TorqueLimited = 1, Centrifugal = 2 };

struct ClutchSettings {
    ClutchType clutchType = ClutchType::Centrifugal;
    /// N m the torque-limited clutch can carry.
    float maxTorque = 300.0f;
    /// rpm scale and bias of the centrifugal engagement curve.
    float engageRpm = 2000.0f;
    float engageShape = 0.1f;

    /// What content may set.
    static void DescribeFields(FieldTable<ClutchSettings>& fields);
};

} // namespace sitework
