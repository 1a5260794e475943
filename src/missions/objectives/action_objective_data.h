/// The definition record of an action goal: its sentence, literal or named.
#pragma once

#include "missions/data/mission_objective_data.h"

namespace sitework {

class ActionObjectiveData : public MissionObjectiveData {
public:
    bool useCustomText = true;
    /// The name of the text that says what to do.
    std::string textKey;
    std::string customText;

    std::string GetDefaultTitle() const override;
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
