/// Recycles audio sources and the placed sound emitters of the streamed cells, so that in steady play no object is
/// made or destroyed for a sound.
#pragma once

#include "engine_api/audio/audio_source.h"
#include "engine_api/math/vector3.h"

#include <vector>

namespace sitework {

class AmbientSoundEmitter;
struct AmbientEmitterSettings;

class AudioSourcePool {
public:
    /// Free sources hang under `sourceParent`, with the template's settings and `releasedGroup` as their output.
    AudioSourcePool(Ref<Transform> sourceParent, Ref<AudioSource> sourceTemplate, AudioMixerGroup releasedGroup)
        : sourceParent(sourceParent), sourceTemplate(sourceTemplate), releasedGroup(std::move(releasedGroup)) {}

    /// Under `parent`, or the pool's own; at `position` in the world, or on the parent when that is zero.
    Ref<AudioSource> GetSource(Ref<Transform> parent, const Vector3& position);
    /// A source is handed back once. A dead one is ignored.
    void ReleaseSource(Ref<AudioSource> source);

    /// A free emitter, or a new one, started with `settings`.
    Ref<AmbientSoundEmitter> GetEmitter(const AmbientEmitterSettings& settings);
    /// An emitter that has stopped its sound; a dead one is refused with an error.
    void ReleaseEmitter(Ref<AmbientSoundEmitter> emitter);
    std::size_t FreeEmitterCount() const { return freeEmitters.size(); }

private:
    Ref<AudioSource> CreateSource() const;

    Ref<Transform> sourceParent;
    Ref<AudioSource> sourceTemplate;
    AudioMixerGroup releasedGroup;
    std::vector<Ref<AudioSource>> freeSources;
    std::vector<Ref<AmbientSoundEmitter>> freeEmitters;
};

} // namespace sitework
