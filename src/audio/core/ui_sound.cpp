// One interface sound of the audio manager's table: what plays for an id.
#include "audio/core/ui_sound.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void UISound::DescribeFields(FieldTable<UISound>& fields) {
    fields.Add("id", &UISound::id);
    fields.Add("clip", &UISound::clip);
}

} // namespace sitework
