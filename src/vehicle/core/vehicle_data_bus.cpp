// The one exchange point between the parts of a vehicle that must not know each other: drivers write their commands
// into the input channel, the drivetrain writes the vehicle's state back, and dashboards, sound and the machine logic
// read it.
#include "vehicle/core/vehicle_data_bus.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace sitework {

std::span<std::int32_t> VehicleDataBus::GetChannel(int index) {
    const std::span<const std::int32_t> values = std::as_const(*this).GetChannel(index);
    Changed(); // what is written through the span is not seen: it counts as a change
    return {const_cast<std::int32_t*>(values.data()), values.size()};
}

std::span<const std::int32_t> VehicleDataBus::GetChannel(int index) const {
    switch (index) {
    case 0: return input;
    case 1: return state;
    case 2: return aux;
    default: throw std::out_of_range("vehicle data bus has no channel " + std::to_string(index));
    }
}

std::span<const std::int32_t> VehicleDataBus::DriveValues(int index) const {
    const std::span<const std::int32_t> values = GetChannel(index);
    return index == static_cast<int>(BusChannel::State) ? values.first(static_cast<int>(StateSlot::SoundValueA))
                                                        : values;
}

std::array<std::span<std::int32_t>, 3> VehicleDataBus::GetChannels() {
    Changed();
    return {input, state, aux};
}

std::int32_t VehicleDataBus::Get(int channel, int slot) const {
    const auto values = GetChannel(channel);
    if (slot < 0 || static_cast<std::size_t>(slot) >= values.size()) {
        throw std::out_of_range("vehicle data bus channel " + std::to_string(channel) + " has no slot " +
                                std::to_string(slot));
    }
    return values[static_cast<std::size_t>(slot)];
}

void VehicleDataBus::Set(int channel, int slot, std::int32_t value) {
    const std::span<const std::int32_t> values = std::as_const(*this).GetChannel(channel);
    if (slot < 0 || static_cast<std::size_t>(slot) >= values.size()) {
        throw std::out_of_range("vehicle data bus channel " + std::to_string(channel) + " has no slot " +
                                std::to_string(slot));
    }
    if (channel == static_cast<int>(BusChannel::State)) {
        Set(static_cast<StateSlot>(slot), value);
    } else {
        Write(const_cast<std::int32_t&>(values[static_cast<std::size_t>(slot)]), value);
    }
}

} // namespace sitework
