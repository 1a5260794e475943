/// The lists that the music player chooses its tracks from: plain records of the audio manager's content.
#pragma once

#include "engine_api/audio/audio_clip.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

template <class T>
class FieldTable;

/// A mission track: the main clip plays once, the layer loops under it, and the player's activity mixes the two.
struct MusicTrackPair {
    std::shared_ptr<AudioClip> main;
    std::shared_ptr<AudioClip> layer;

    static void DescribeFields(FieldTable<MusicTrackPair>& fields);
};

/// The tracks of a mission that sets this id; they play in turn from a random first one.
struct MissionMusicSet {
    std::int32_t id = 0;
    std::vector<MusicTrackPair> tracks;
    /// The next track.
    std::int32_t cursor = 0;

    static void DescribeFields(FieldTable<MissionMusicSet>& fields);
};

/// What plays behind a menu: 0 over the game, 1 in a menu screen, 2 in the screen of kind 6.
struct MenuMusicEntry {
    std::int32_t id = 0;
    std::shared_ptr<AudioClip> clip;

    static void DescribeFields(FieldTable<MenuMusicEntry>& fields);
};

/// The day tracks of one site stage, in turn from a random first one.
struct StageMusicSet {
    std::int32_t id = 0;
    std::vector<std::shared_ptr<AudioClip>> clips;
    std::int32_t cursor = 0;

    static void DescribeFields(FieldTable<StageMusicSet>& fields);
};

} // namespace sitework
