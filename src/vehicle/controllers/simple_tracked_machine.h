/// The drive of a tracked digger: eight road wheels in two sides of four, each side driven by its own torque source
/// through a small differential tree. Analogue side commands (-1 to 1) come from the track input relay; the machine
/// creeps at a low speed limit (a high one after holding both tracks forward a while), brakes when standing or rolling
/// against the command, and turns on the spot by steering its wheels round the centre. It writes the engine's shown
/// speed and load and the reversing flag to the data bus for the sounds and the HUD.
#pragma once

#include "vehicle/controllers/two_track_vehicle.h"

namespace sitework {

class SimpleTrackedMachine : public TwoTrackVehicle {
public:
    /// Degrees of wheel steering at a full turn.
    int turnSteerAngle = 55;
    /// Squared body angular speed above which a side's drive is cut and its wheels braked.
    float spinLimit = 0.5f;
    float commandRate = 0.75f;
    bool smoothTorque = false;
    float torqueRate = 0.75f;
    /// The sources' top speed; also the engine speed shown at full command.
    float maxRpm = 1400.0f;
    float torquePerSide = 1900.0f;
    float torqueMultiplier = 10.0f;
    float loadTorqueFactor = 0.95f;
    /// Holding both commands at 0.6 or more for `highSpeedDelay` s raises the limit.
    bool highSpeedMode = false;
    float highSpeedDelay = 10.0f;
    /// km/h.
    float lowSpeedLimit = 4.7f;
    float highSpeedLimit = 9.4f;
    /// Ratio of the differential between each source and its side.
    float finalDriveRatio = 0.03f;
    /// -1 to 1 per side, written by the input relay through `SetCommands`.
    float leftCommand = 0.0f;
    float rightCommand = 0.0f;
    /// N m per wheel when standing or stopping.
    float parkingBrakeTorque = 7500.0f;
    /// km/h against the command above which the wheels brake.
    float reverseSpeed = 0.02f;
    float idleRpm = 600.0f;
    float rpmRate = 1.0f;
    float loadRate = 2.0f;

    /// km/h; 0 until the high-speed mode has set one.
    float GetSpeedLimit() const { return speedLimit; }
    float GetShownRpm() const { return shownRpm; }
    /// Idle rpm, top rpm and the torque of one side.
    EngineSoundFigures GetEngineSoundFigures() const override { return {idleRpm, maxRpm, torquePerSide}; }

    /// A change of either side's command brings a machine that has stood long enough to rest back into its steps.
    void SetCommands(float left, float right);

    void OnActivationChanged(int previousState, int newState) override;

    static void DescribeFields(FieldTable<SimpleTrackedMachine>& fields);

protected:
    void ConfigureVehicle() override;
    void OnSuspensionUpdated() override;
    void OnBeforeDrivetrain() override;
    void OnAfterForces() override;
    /// Adds the commands and the shown load and rpm that it writes back.
    bool TakeStill(StillPicture& picture, float time) const override;

private:
    void SetBrakes(float torque);
    void SetLowRange(bool on);
    float SignedSpeedKmh() const;
    /// The ground under the tracks, as their last step met it, falls away in the direction of `speed`.
    bool GroundFallsAway(float speed) const;

    float highSpeedTimer = 0.0f;
    float speedLimit = 0.0f;
    float shownLoad = 0.0f;
    float shownRpm = 0.0f;
    float driveTorque = 0.0f;
};

} // namespace sitework
