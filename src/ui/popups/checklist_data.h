/// A title over rows that are each marked done or not done, and the action run when it closes.
#pragma once

#include "engine_api/objects/delegate.h"
#include "ui/popups/popup_data.h"

#include <string>
#include <vector>

namespace sitework {

struct ChecklistRow {
    std::string text;
    bool done = false;
};

struct ChecklistData : PopupData {
    UISoundId SoundId() const override { return UISoundId::Objective; }

    std::string title;
    std::vector<ChecklistRow> rows;
    Action onClosed;
};

} // namespace sitework
