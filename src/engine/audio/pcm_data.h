/// Sound as 16-bit samples, and its form on disk: a plain wave file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sitework::engine {

struct PcmFormat {
    int sampleRate = 44100;
    int channels = 1;
    /// Samples of each channel.
    int frames = 0;
};

struct PcmData {
    PcmFormat format;
    /// Channels interleaved.
    std::vector<std::int16_t> samples;
};

/// The bytes of a wave file.
std::string EncodeWave(const PcmData& data);

/// Both readers throw `std::runtime_error`, naming the file, unless it is whole 16-bit mono or stereo sound.
PcmFormat ReadWaveFormat(const std::filesystem::path& file);
PcmData ReadWave(const std::filesystem::path& file);

} // namespace sitework::engine
