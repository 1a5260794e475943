/// A mission step that shows a line in the notice view, or closes whatever notice is open. The line stays until the
/// moment its close mode names, and always goes when the mission ends.
#pragma once

#include "missions/steps/beside_play_step.h"

#include <cstdint>
#include <string>

namespace sitework {

class NoticeStep final : public BesidePlayStep {
public:
    /// Closes the notice view instead of showing a line.
    bool closeOnly = false;
    bool useLiteralText = false;
    std::string literalText;
    bool useTextId = false;
    std::int32_t textId = 0;

    static void DescribeFields(FieldTable<NoticeStep>& fields);

    std::string GetText() override;
    Routine Execute() override;

protected:
    void TakeDown() override;
};

} // namespace sitework
