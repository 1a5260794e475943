/// The one exchange point between the parts of a vehicle that must not know each other: drivers write their commands
/// into the input channel, the drivetrain writes the vehicle's state back, and dashboards, sound and the machine logic
/// read it. Every value is a fixed-point 32-bit integer: analogue inputs x 10000, speeds and physical values x 1000.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace sitework {

enum class BusChannel : int { Input = 0, State = 1, Aux = 2 };

/// Slots of the input channel.
enum class InputSlot : int {
    Steering = 0,         ///< x 10000, -10000 full left to 10000 full right
    Throttle = 1,         ///< x 10000, 0 to 10000
    Brake = 2,            ///< x 10000
    Handbrake = 3,        ///< x 10000
    Clutch = 4,           ///< x 10000
    Gear = 5,             ///< -1 reverse, 0 neutral, 1 to 8 forward
    TransmissionMode = 6, ///< 1 park, 2 reverse, 3 neutral, 4 drive
    GearShift = 7,        ///< shift steps requested
    Retarder = 8,         ///< retarder position
    Key = 9,              ///< -1 off, 0 on, 1 start
};

/// Slots of the vehicle-state channel.
enum class StateSlot : int {
    Speed = 0,     ///< forward speed, m/s x 1000
    EngineRpm = 1, ///< x 1000
    EngineStalled = 2,
    EngineRunning = 3,
    RevLimiter = 4,
    EngineLoad = 5,   ///< 0 to 1 x 1000; -1 unscaled while the load is negative
    EngineTorque = 6, ///< N m x 1000
    EnginePower = 7,  ///< kW x 1000
    FuelRate = 8,     ///< x 1000
    ClutchTorque = 9, ///< N m x 1000
    ClutchLock = 10,  ///< x 1000
    Gear = 11,        ///< negative in reverse, 0 neutral, positive forward
    TransmissionMode = 12,
    Shifting = 13,
    RetarderTorque = 14, ///< x 1000
    AntiLock = 15,
    Governor = 16,
    SteeringPosition = 17, ///< -1 to 1 x 10000
    /// The two values that working parts add to the engine's sound (rpm and load, x 1000): for the ears alone, they
    /// move nothing, and what writes them is no change of the vehicle (`Changes`, `DriveValues`).
    SoundValueA = 18,
    SoundValueB = 19,
};

/// Slots of the auxiliary command channel.
enum class AuxSlot : int {
    AxleDiffLock = 0,
    CentreLock = 1, ///< 2 while the handbrake unlocks the transmission, else 0
};

class VehicleDataBus {
public:
    static constexpr int InputSlots = 10;
    static constexpr int StateSlots = 20;
    static constexpr int AuxSlots = 10;
    static constexpr float AnalogueScale = 10000.0f;
    static constexpr float PhysicalScale = 1000.0f;

    /// Channel 0, 1 or 2; anything else throws std::out_of_range.
    std::span<std::int32_t> GetChannel(int index);
    std::span<const std::int32_t> GetChannel(int index) const;
    /// Input, state and auxiliary channels, in that order.
    std::array<std::span<std::int32_t>, 3> GetChannels();
    /// Both throw std::out_of_range for a channel or slot outside the bus; the bus never clamps.
    std::int32_t Get(int channel, int slot) const;
    void Set(int channel, int slot, std::int32_t value);

    std::int32_t Get(InputSlot slot) const { return input[static_cast<int>(slot)]; }
    std::int32_t Get(StateSlot slot) const { return state[static_cast<int>(slot)]; }
    std::int32_t Get(AuxSlot slot) const { return aux[static_cast<int>(slot)]; }
    void Set(InputSlot slot, std::int32_t value) { Write(input[static_cast<int>(slot)], value); }
    void Set(StateSlot slot, std::int32_t value) {
        std::int32_t& stored = state[static_cast<int>(slot)];
        if (slot < StateSlot::SoundValueA) {
            Write(stored, value);
        } else {
            stored = value;
        }
    }
    void Set(AuxSlot slot, std::int32_t value) { Write(aux[static_cast<int>(slot)], value); }
    /// The values of a channel that drive the vehicle or come from its drive: all of them but the sound's.
    std::span<const std::int32_t> DriveValues(int index) const;
    /// Counts the writes that changed a value of `DriveValues`: while it stands, nothing on the bus has changed that
    /// the vehicle could answer.
    std::uint64_t Changes() const { return changes; }
    /// Calls `changed` at every change counted, until it is replaced (by null, for none): for a reader that waits
    /// until its bus changes. A copy of the bus does not call it.
    void WatchChanges(std::function<void()> changed) { watcher.call = std::move(changed); }

    /// Truncated toward zero, as every writer stores a value.
    static std::int32_t FromAnalogue(float v) { return static_cast<std::int32_t>(v * AnalogueScale); }
    static std::int32_t FromPhysical(float v) { return static_cast<std::int32_t>(v * PhysicalScale); }
    static float ToAnalogue(std::int32_t v) { return static_cast<float>(v) / AnalogueScale; }
    static float ToPhysical(std::int32_t v) { return static_cast<float>(v) / PhysicalScale; }

    /// Set to 5 at construction; nothing reads it yet.
    int version = 5;

private:
    void Write(std::int32_t& slot, std::int32_t value) {
        if (slot != value) {
            slot = value;
            Changed();
        }
    }
    void Changed() {
        ++changes;
        if (watcher.call) {
            watcher.call();
        }
    }

    std::array<std::int32_t, InputSlots> input{};
    std::array<std::int32_t, StateSlots> state{};
    std::array<std::int32_t, AuxSlots> aux{};
    std::uint64_t changes = 0;
    /// Not copied with the bus: it belongs to the reader of this one.
    struct Watcher {
        Watcher() = default;
        Watcher(const Watcher&) {}
        Watcher& operator=(const Watcher&) { return *this; }
        std::function<void()> call;
    };
    Watcher watcher;
};

} // namespace sitework
