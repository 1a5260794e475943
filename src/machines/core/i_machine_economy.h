/// What a machine asks of the economy: the fee for moving it and its booking, and the rates of wear
/// and repair.
#pragma once

namespace sitework {

class IMachineEconomy {
public:
    virtual ~IMachineEconomy() = default;

    /// Before rounding: 0 under 150 m, at least 500 beyond.
    virtual float GetTransportFee(int machineId, float distance) = 0;
    /// Takes the fee from the player's money and books it as a transport.
    virtual void ChargeTransportFee(int fee) = 0;
    /// Condition per minute: repaired at the depot with a workshop, worn by driving, worn by standing in use.
    virtual float GetRepairRatePerMinute() = 0;
    virtual float GetDrivingWearPerMinute() = 0;
    virtual float GetInUseWearPerMinute() = 0;
};

} // namespace sitework
