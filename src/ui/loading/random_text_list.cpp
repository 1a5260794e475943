// A list of texts, by their ids, that gives one of them picked at random: the hints shown while the game loads.
#include "ui/loading/random_text_list.h"

#include "data/localization/localization.h"
#include "engine_api/math/random.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

std::string RandomTextList::GetRandomText() const {
    if (textIds.empty()) {
        return {};
    }
    const int index = Random::InterfaceGenerator().Range(0, static_cast<int>(textIds.size()));
    return Localization::GetText(textIds[static_cast<std::size_t>(index)]);
}

void RandomTextList::DescribeFields(FieldTable<RandomTextList>& fields) {
    fields.Add("textIds", &RandomTextList::textIds);
}

SITEWORK_COMPONENT(RandomTextList);

} // namespace sitework
