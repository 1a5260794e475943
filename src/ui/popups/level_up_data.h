/// The level the player has just reached, or a bonus level beyond the last.
#pragma once

#include "ui/popups/popup_data.h"

namespace sitework {

struct LevelUpData : PopupData {
    UISoundId SoundId() const override { return UISoundId::LevelUp; }

    std::int32_t level = 0;
};

} // namespace sitework
