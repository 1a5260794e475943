/// A title over lines that are each marked done or not done, revealed one at a time, and the action run when it
/// closes.
#pragma once

#include "engine_api/objects/delegate.h"
#include "ui/popups/popup_data.h"

#include <string>
#include <vector>

namespace sitework {

/// One line: its literal text, or the name of its text in the text table.
struct ChecklistLine {
    bool useLiteral = true;
    /// Carried with the line; the view does not read it.
    bool optional = false;
    bool done = false;
    std::string text;
    std::string textName;
};

struct ChecklistData : PopupData {
    UISoundId SoundId() const override { return UISoundId::Objective; }

    std::string title;
    std::vector<ChecklistLine> lines;
    Action onClosed;
};

} // namespace sitework
