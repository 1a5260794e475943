/// How the interface, and all above it, plays its sounds without knowing the audio manager.
#pragma once

#include "engine_api/objects/ref.h"
#include "ui/sound/ui_sound_id.h"

namespace sitework {

class IUISoundPlayer {
public:
    virtual void PlayUISound(UISoundId id) = 0;

protected:
    ~IUISoundPlayer() = default;
};

/// The player serves until it is destroyed or replaced.
void SetUISoundPlayer(Ref<IUISoundPlayer> player);

/// Silent for `None`, and while there is no player.
void PlayUISound(UISoundId id);

} // namespace sitework
