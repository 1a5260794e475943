/// What every popup record carries: an id by which repeated requests merge, and whether showing it plays its
/// sound. An id of 0 always queues; a positive id replaces the queued records of that id and closes the one shown;
/// a negative id is ignored while a record of that id is queued or shown.
#pragma once

#include "ui/sound/ui_sound_id.h"

#include <cstdint>

namespace sitework {

struct PopupData {
    /// The id that the notices of play share (nothing to pour on, a full bed, a part that may not move, a machine
    /// without its tag, no job running): while one of them is queued or shown, another is not queued.
    static constexpr std::int32_t kPlayNoticeId = -78;

    virtual ~PopupData() = default;
    virtual UISoundId SoundId() const { return UISoundId::None; }

    std::int32_t id = 0;
    bool playSound = true;
};

} // namespace sitework
