/// A mission instruction panel: a text, the action of its button and the action run when it closes.
#pragma once

#include "engine_api/objects/delegate.h"
#include "ui/popups/popup_data.h"

#include <string>

namespace sitework {

struct InstructionData : PopupData {
    UISoundId SoundId() const override { return UISoundId::Message; }

    std::string text;
    Action onButton;
    Action onClosed;
};

} // namespace sitework
