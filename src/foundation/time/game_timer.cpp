// A span of time that something must last, measured on the game's scaled clock, which stops while the game is paused,
// or on the real clock.
#include "foundation/time/game_timer.h"

#include "engine_api/math/mathf.h"
#include "engine_api/time/time.h"

#include <algorithm>

namespace sitework {

void GameTimer::Start(bool onRealTime, float seconds) {
    realTime = onRealTime;
    duration = seconds;
    startTime = Now();
    endTime = startTime + seconds;
    running = true;
}

void GameTimer::Stop() {
    startTime = 0;
    running = false;
    realTime = false;
}

float GameTimer::Now() const {
    return realTime ? Time::RealtimeSinceStartup() : Time::Now();
}

float GameTimer::Progress() const {
    return running ? Mathf::Clamp01((Now() - startTime) / duration) : 0.0f;
}

bool GameTimer::IsDone() const {
    return !running || Now() >= endTime;
}

bool GameTimer::HasElapsed() const {
    return running && Now() >= endTime;
}

bool GameTimer::IsActive() const {
    return running && Now() < endTime;
}

float GameTimer::Elapsed() const {
    return running ? Now() - startTime : 0.0f;
}

float GameTimer::Remaining() const {
    return running ? std::max(0.0f, endTime - Now()) : 0.0f;
}

} // namespace sitework
