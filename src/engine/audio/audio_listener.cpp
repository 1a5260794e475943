// The ears, usually on the camera.
#include "engine_api/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void AudioListener::OnEnable() {
    engine::AudioSystem::Get().AddListener(*this);
}

void AudioListener::OnDisable() {
    engine::AudioSystem::Get().RemoveListener(*this);
}

SITEWORK_COMPONENT(AudioListener);

} // namespace sitework
