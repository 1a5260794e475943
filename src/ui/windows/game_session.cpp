// What the menus and the developer's pages ask of the game that runs behind them: to pause, save and leave it.
#include "ui/windows/game_session.h"

#include "data/config/game_flags.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/time/time.h"
#include "foundation/events/event_channel_registry.h"

#include <utility>

namespace sitework {

namespace {

EngineStatic<GameSession::Answers> answers;

} // namespace

void GameSession::Answer(Answers given) {
    *answers = std::move(given);
}

bool GameSession::SetPaused(Ref<Trackable> sender, bool paused) {
    if (paused == GameFlags::IsPaused()) {
        return false;
    }
    GameFlags::SetPaused(paused);
    Time::SetTimeScale(paused ? 0.0f : 1.0f);
    EventChannelRegistry::PausedChanged.Raise(sender, PausedChangedArgs(GameFlags::IsPaused()));
    return true;
}

void GameSession::RequestSave(bool uploadToCloud) {
    answers->save(uploadToCloud);
}

void GameSession::Leave() {
    answers->leave();
}

} // namespace sitework
