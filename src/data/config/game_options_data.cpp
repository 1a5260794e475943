// The player's fifteen options as the profile stores them.
#include "data/config/game_options_data.h"

#include "data/serializer/binary_reader.h"

namespace sitework {

namespace {
constexpr FormatVersion kPromptLevelAdded{0, 8};
constexpr FormatVersion kDriveSwitchAdded{1, 7};
} // namespace

// Starts from the defaults, so a field that older data lacks gets its default and not what an
// earlier read left here.
void GameOptionsData::Read(BinaryReader& reader) {
    *this = {};
    // The values carry no tags, so this order must match Write exactly. It is not the order of
    // declaration: cargoMarkers comes before trafficDensity.
    controlMode = reader.ReadInt32();
    controlVariant = reader.ReadInt32();
    unitSystem = reader.ReadInt32();
    inputSensitivity = reader.ReadInt32();
    effectsVolume = reader.ReadInt32();
    musicVolume = reader.ReadInt32();
    dayLength = reader.ReadInt32();
    cargoMarkers = reader.ReadBoolean();
    trafficDensity = reader.ReadInt32();
    cameraFollowsMachine = reader.ReadBoolean();
    controlScheme = reader.ReadInt32();
    cruiseControlButton = reader.ReadBoolean();
    speedLimitWarnings = reader.ReadBoolean();
    if (reader.Version() > kPromptLevelAdded) {
        promptLevel = reader.ReadInt32();
    }
    if (reader.Version() > kDriveSwitchAdded) {
        driveSwitchOption = reader.ReadBoolean();
    }
}

void GameOptionsData::Write(BinaryWriter& writer) const {
    writer.WriteInt32(controlMode);
    writer.WriteInt32(controlVariant);
    writer.WriteInt32(unitSystem);
    writer.WriteInt32(inputSensitivity);
    writer.WriteInt32(effectsVolume);
    writer.WriteInt32(musicVolume);
    writer.WriteInt32(dayLength);
    writer.WriteBoolean(cargoMarkers);
    writer.WriteInt32(trafficDensity);
    writer.WriteBoolean(cameraFollowsMachine);
    writer.WriteInt32(controlScheme);
    writer.WriteBoolean(cruiseControlButton);
    writer.WriteBoolean(speedLimitWarnings);
    // Written without a version test, as is the drive switch, so the output has to be labelled
    // with a version above 1.7 to be read back whole.
    writer.WriteInt32(promptLevel);
    writer.WriteBoolean(driveSwitchOption);
}

} // namespace sitework
