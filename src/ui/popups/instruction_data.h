/// A mission's message, as its panel shows it: a text, a picture beside it or none, the action of its button and the
/// action run when it closes. Mission steps and the developer's interface test both queue it.
#pragma once

#include "engine_api/objects/delegate.h"
#include "ui/popups/popup_data.h"

#include <memory>
#include <string>

namespace sitework {

class Sprite;

struct InstructionData : PopupData {
    UISoundId SoundId() const override { return UISoundId::Message; }

    std::string text;
    std::shared_ptr<Sprite> picture;
    Action onButton;
    Action onClosed;
};

} // namespace sitework
