/// Payloads of the channels that tell of the game's state: in play, paused, busy, level, stages, language,
/// achievements and the mission offers.
#pragma once

#include "foundation/events/game_event_args.h"

#include <string>
#include <tuple>
#include <utility>

namespace sitework {

struct InGameChangedArgs : GameEventArgs {
    bool inGame = false;

    InGameChangedArgs() = default;
    explicit InGameChangedArgs(bool inGame) : inGame(inGame) {}
    static constexpr std::tuple kParameters{&InGameChangedArgs::inGame};
};

struct PausedChangedArgs : GameEventArgs {
    bool paused = false;

    PausedChangedArgs() = default;
    explicit PausedChangedArgs(bool paused) : paused(paused) {}
    static constexpr std::tuple kParameters{&PausedChangedArgs::paused};
};

struct BusyChangedArgs : GameEventArgs {
    bool busy = false;

    BusyChangedArgs() = default;
    explicit BusyChangedArgs(bool busy) : busy(busy) {}
    static constexpr std::tuple kParameters{&BusyChangedArgs::busy};
};

/// The player's new level.
struct LevelChangedArgs : GameEventArgs {
    int level = 0;

    LevelChangedArgs() = default;
    explicit LevelChangedArgs(int level) : level(level) {}
    static constexpr std::tuple kParameters{&LevelChangedArgs::level};
};

/// The site stage just reached.
struct SiteStageChangedArgs : GameEventArgs {
    int stage = 0;

    SiteStageChangedArgs() = default;
    explicit SiteStageChangedArgs(int stage) : stage(stage) {}
    static constexpr std::tuple kParameters{&SiteStageChangedArgs::stage};
};

/// The expansion stage just unlocked; stages count from 1.
struct EvoStageChangedArgs : GameEventArgs {
    int stage = 0;

    EvoStageChangedArgs() = default;
    explicit EvoStageChangedArgs(int stage) : stage(stage) {}
    static constexpr std::tuple kParameters{&EvoStageChangedArgs::stage};
};

/// The languages by their tags, such as "de" or "pt-BR".
struct LanguageChangedArgs : GameEventArgs {
    std::string previous;
    std::string current;

    LanguageChangedArgs() = default;
    LanguageChangedArgs(std::string previous, std::string current)
        : previous(std::move(previous)), current(std::move(current)) {}
    static constexpr std::tuple kParameters{&LanguageChangedArgs::previous, &LanguageChangedArgs::current};
};

struct AchievementTierReachedArgs : GameEventArgs {
    int achievementId = 0;
    float progress = 0;

    AchievementTierReachedArgs() = default;
    AchievementTierReachedArgs(int achievementId, float progress) : achievementId(achievementId), progress(progress) {}
    static constexpr std::tuple kParameters{&AchievementTierReachedArgs::achievementId,
                                            &AchievementTierReachedArgs::progress};
};

struct MissionOffersChangedArgs : GameEventArgs {};

/// Raised by the scene helper tool.
struct SceneToolEventArgs : GameEventArgs {};

/// Subscribed to by the asset streamer; nothing raises it.
struct AssetStreamEventArgs : GameEventArgs {};

} // namespace sitework
