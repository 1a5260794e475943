/// A line that stays on screen, at the top, the centre or the bottom, until it is closed or replaced. Every notice
/// has the id 5, so a new one takes the place of the one shown.
#pragma once

#include "ui/popups/popup_data.h"

#include <string>

namespace sitework {

enum class NoticePlacement : std::int32_t { Top = 0, Center = 1, Bottom = 2 };

struct NoticeData : PopupData {
    static constexpr std::int32_t kNoticeId = 5;

    NoticeData() { id = kNoticeId; }
    UISoundId SoundId() const override { return UISoundId::Toast; }

    std::string text;
    /// Shown beside the text when not 0.
    std::int32_t value = 0;
    NoticePlacement placement = NoticePlacement::Top;
};

} // namespace sitework
