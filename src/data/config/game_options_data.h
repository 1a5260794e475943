/// The player's fifteen options as the profile stores them.
#pragma once

#include <cstdint>

namespace sitework {

class BinaryReader;
class BinaryWriter;

/// Plain values, unchecked: `GameOptions` clamps them when they are applied.
struct GameOptionsData {
    /// 0 or 1; 1 turns off the camera that follows the machine.
    std::int32_t controlMode = 0;
    std::int32_t controlVariant = 0;
    /// 0 metric, 1 imperial.
    std::int32_t unitSystem = 1;
    /// 0 to 10 each.
    std::int32_t inputSensitivity = 5;
    std::int32_t effectsVolume = 10;
    std::int32_t musicVolume = 5;
    /// Length of a finance period: 0 short, 1 normal, 2 long.
    std::int32_t dayLength = 1;
    /// 0 no traffic to 3 full traffic.
    std::int32_t trafficDensity = 3;
    bool cameraFollowsMachine = false;
    bool cargoMarkers = true;
    std::int32_t controlScheme = 0;
    bool cruiseControlButton = false;
    bool speedLimitWarnings = true;
    /// 0 no prompts, 2 all of them.
    std::int32_t promptLevel = 2;
    /// While off, the drive input treats "reverse" as "forward" until the machine stops.
    bool driveSwitchOption = false;

    /// In the stored order; the prompt level is stored from 0.9 on, the drive switch from 1.8 on.
    void Read(BinaryReader& reader);
    void Write(BinaryWriter& writer) const;

    bool operator==(const GameOptionsData&) const = default;
};

} // namespace sitework
