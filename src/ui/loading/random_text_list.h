/// A list of texts, by their ids, that gives one of them picked at random: the hints shown while the game loads.
#pragma once

#include "data/localization/text_id.h"
#include "engine_api/objects/component.h"

#include <string>
#include <vector>

namespace sitework {

class RandomTextList : public Component {
public:
    /// Empty when the list is empty.
    std::string GetRandomText() const;

    std::vector<TextId> textIds;

    static void DescribeFields(FieldTable<RandomTextList>& fields);
};

} // namespace sitework
