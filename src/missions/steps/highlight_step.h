/// A mission step that starts the highlight view, which brings forward the places, the machines and the mission's
/// target for a few seconds, as the Highlight key does.
#pragma once

#include "missions/steps/mission_action.h"

namespace sitework {

class HighlightStep final : public MissionAction {
public:
    static void DescribeFields(FieldTable<HighlightStep>& fields);

    bool RunsOnCancelByDefault() const override { return false; }
    bool RunsOnInstantSuccessByDefault() const override { return false; }
    Routine Execute() override;
};

} // namespace sitework
