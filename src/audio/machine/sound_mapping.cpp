// One route of a machine part's sound link: which of the part's values, or which of its events, goes to which sound
// component, scaled how, and under what conditions.
#include "audio/machine/sound_mapping.h"

#include "audio/machine/sound_input_aggregator.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void SoundMapping::DescribeFields(FieldTable<SoundMapping>& fields) {
    fields.Add("isTrigger", &SoundMapping::isTrigger);
    fields.Add("eventMask", &SoundMapping::eventMask);
    fields.Add("input", &SoundMapping::input);
    fields.Add("target", &SoundMapping::target);
    fields.Add("factor", &SoundMapping::factor);
    fields.Add("rangeInput", &SoundMapping::rangeInput);
    fields.Add("rangeMin", &SoundMapping::rangeMin);
    fields.Add("rangeMax", &SoundMapping::rangeMax);
    fields.Add("requiresActive", &SoundMapping::requiresActive);
}

} // namespace sitework
