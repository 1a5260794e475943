/// One set of the knocks that a kind of object makes: its id, the soft, medium and hard impact clips and the clip
/// it makes when set down.
#pragma once

#include "engine_api/audio/audio_clip.h"

#include <cstdint>
#include <memory>

namespace sitework {

template <class T>
class FieldTable;

struct SoundSetEntry {
    std::int32_t id = 0;
    std::shared_ptr<AudioClip> soft;
    std::shared_ptr<AudioClip> medium;
    std::shared_ptr<AudioClip> hard;
    std::shared_ptr<AudioClip> oneShot;

    static void DescribeFields(FieldTable<SoundSetEntry>& fields);
};

} // namespace sitework
