/// A sound, baked from a `.sound.yaml` recipe. Its samples are read only when a device first plays it.
#pragma once

#include "engine_api/resources/asset.h"

#include <filesystem>

namespace sitework {

class AudioClip final : public Asset {
public:
    /// Throws when the file is no wave file that can be played.
    explicit AudioClip(std::filesystem::path waveFile);

    /// Seconds.
    float Length() const { return static_cast<float>(samples) / static_cast<float>(frequency); }
    /// Of each channel.
    int Samples() const { return samples; }
    int Frequency() const { return frequency; }
    int Channels() const { return channels; }
    const std::filesystem::path& File() const { return file; }

private:
    std::filesystem::path file;
    int samples = 0;
    int frequency = 0;
    int channels = 0;
};

} // namespace sitework
