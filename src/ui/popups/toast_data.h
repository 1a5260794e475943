/// A short message that leaves by itself after a few seconds, or when tapped, and may then run an action.
#pragma once

#include "engine_api/objects/delegate.h"
#include "ui/popups/popup_data.h"

#include <string>

namespace sitework {

struct ToastData : PopupData {
    static constexpr float kDefaultSeconds = 3.0f;

    UISoundId SoundId() const override { return sound; }

    std::string text;
    /// On screen, in seconds of game time.
    float seconds = kDefaultSeconds;
    Action onClosed;
    UISoundId sound = UISoundId::Toast;
};

} // namespace sitework
