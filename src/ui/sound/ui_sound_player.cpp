// How the interface, and all above it, plays its sounds without knowing the audio manager.
#include "ui/sound/ui_sound_player.h"

#include "engine_api/system/engine_static.h"

namespace sitework {
namespace {
EngineStatic<Ref<IUISoundPlayer>> currentPlayer;
}

void SetUISoundPlayer(Ref<IUISoundPlayer> player) {
    *currentPlayer = player;
}

void PlayUISound(UISoundId id) {
    if (id != UISoundId::None && *currentPlayer) {
        (*currentPlayer)->PlayUISound(id);
    }
}

} // namespace sitework
