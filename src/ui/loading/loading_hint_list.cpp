/*
 * Draws one text id at random from the hints that the field table fills and returns its localized
 * text, or an empty string when the list has none.
 */
#include "ui/loading/loading_hint_list.h"

#include "data/localization/localization.h"
#include "engine_api/math/random.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

std::string LoadingHintList::GetRandomHint() const {
    if (hints.empty()) {
        return {};
    }
    return Localization::GetText(hints[static_cast<std::size_t>(Random::Range(0, static_cast<int>(hints.size())))]);
}

void LoadingHintList::DescribeFields(FieldTable<LoadingHintList>& fields) {
    fields.Add("hints", &LoadingHintList::hints);
}

SITEWORK_COMPONENT(LoadingHintList);

} // namespace sitework
