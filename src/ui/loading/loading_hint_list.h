/// The hints shown while the game loads, as text ids; one is picked at random for each showing.
#pragma once

#include "data/localization/text_id.h"
#include "engine_api/objects/component.h"

#include <string>
#include <vector>

namespace sitework {

class LoadingHintList : public Component {
public:
    /// Empty when there are no hints.
    std::string GetRandomHint() const;

    std::vector<TextId> hints;

    static void DescribeFields(FieldTable<LoadingHintList>& fields);
};

} // namespace sitework
