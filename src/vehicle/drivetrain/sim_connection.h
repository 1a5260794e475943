/// The record that joins an output port of one drivetrain node to an input port of another. The three load values
/// travel against the power flow (from the wheels towards the engine), the drive torque with it.
#pragma once

namespace sitework {

class SimNode;

struct SimConnection {
    /// Angular momentum (kg m²/s) of everything downstream, expressed at this connection.
    float loadMomentum = 0.0f;
    /// Moment of inertia (kg m²) of everything downstream.
    float loadInertia = 0.0f;
    /// External torque (N m) on the downstream side: tyres, brakes, rolling.
    float loadTorque = 0.0f;
    /// Torque (N m) that the upstream node delivers into the connection.
    float driveTorque = 0.0f;

    /// The downstream end; the two nodes own the record together and outlive it.
    SimNode* inputNode = nullptr;
    int inputPort = 0;
    /// The upstream end.
    SimNode* outputNode = nullptr;
    int outputPort = 0;

    /// Angular velocity (rad/s) at the connection.
    float LoadSpeed() const { return loadMomentum / loadInertia; }
};

} // namespace sitework
