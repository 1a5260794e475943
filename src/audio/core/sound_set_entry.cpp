// One set of the knocks that a kind of object makes: its id, the soft, medium and hard impact clips and the clip it
// makes when set down.
#include "audio/core/sound_set_entry.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void SoundSetEntry::DescribeFields(FieldTable<SoundSetEntry>& fields) {
    fields.Add("id", &SoundSetEntry::id);
    fields.Add("soft", &SoundSetEntry::soft);
    fields.Add("medium", &SoundSetEntry::medium);
    fields.Add("hard", &SoundSetEntry::hard);
    fields.Add("oneShot", &SoundSetEntry::oneShot);
}

} // namespace sitework
