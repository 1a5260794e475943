/// A mission step that plays a short music jingle over the game.
#pragma once

#include "missions/steps/mission_action.h"

#include <memory>

namespace sitework {

class AudioClip;

class JingleStep final : public MissionAction {
public:
    std::shared_ptr<AudioClip> jingle;

    static void DescribeFields(FieldTable<JingleStep>& fields);

    bool RunsOnCancelByDefault() const override { return false; }
    bool RunsOnInstantSuccessByDefault() const override { return false; }
    bool RunsWhilePausedByDefault() const override { return true; }
    Routine Execute() override;
};

} // namespace sitework
