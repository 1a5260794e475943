/// One interface sound of the audio manager's table: what plays for an id.
#pragma once

#include "engine_api/audio/audio_clip.h"

#include <cstdint>
#include <memory>

namespace sitework {

template <class T>
class FieldTable;

struct UISound {
    std::int32_t id = 0;
    std::shared_ptr<AudioClip> clip;

    static void DescribeFields(FieldTable<UISound>& fields);
};

} // namespace sitework
