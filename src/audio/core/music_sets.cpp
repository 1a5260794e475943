// The lists that the music player chooses its tracks from: plain records of the audio manager's content.
#include "audio/core/music_sets.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void MusicTrackPair::DescribeFields(FieldTable<MusicTrackPair>& fields) {
    fields.Require("main", &MusicTrackPair::main);
    fields.Add("layer", &MusicTrackPair::layer);
}

void MissionMusicSet::DescribeFields(FieldTable<MissionMusicSet>& fields) {
    fields.Add("id", &MissionMusicSet::id);
    fields.Require("tracks", &MissionMusicSet::tracks);
}

void MenuMusicEntry::DescribeFields(FieldTable<MenuMusicEntry>& fields) {
    fields.Add("id", &MenuMusicEntry::id);
    fields.Add("clip", &MenuMusicEntry::clip);
}

void StageMusicSet::DescribeFields(FieldTable<StageMusicSet>& fields) {
    fields.Add("id", &StageMusicSet::id);
    fields.Require("clips", &StageMusicSet::clips);
}

} // namespace sitework
