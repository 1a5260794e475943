// A sound, baked from a `.sound.yaml` recipe.
#include "engine_api/audio/audio_clip.h"

#include "engine/audio/pcm_data.h"
#include "engine_api/resources/asset_loader.h"

namespace sitework {
namespace {

std::shared_ptr<Asset> ReadClip(const std::filesystem::path& file) {
    return std::make_shared<AudioClip>(file);
}

} // namespace

AudioClip::AudioClip(std::filesystem::path waveFile) : file(std::move(waveFile)) {
    const engine::PcmFormat format = engine::ReadWaveFormat(file);
    samples = format.frames;
    frequency = format.sampleRate;
    channels = format.channels;
}

// The baker turns each recipe into a wave file of the same path.
SITEWORK_REGISTER(AssetLoader::ForOtherFile(".sound.yaml"));
SITEWORK_REGISTER(AssetLoader::ForFile<AudioClip>(".wav", &ReadClip));

} // namespace sitework
