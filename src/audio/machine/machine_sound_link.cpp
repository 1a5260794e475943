// What a machine part that makes sound owns in place of audio sources: it writes its three live values and raises its
// events during its tick and then calls `Update`, which routes them through the mappings to the machine's sound
// components.
#include "audio/machine/machine_sound_link.h"

#include "audio/machine/sound_input_aggregator.h"
#include "engine_api/resources/field_table.h"

#include <cmath>

namespace sitework {

void MachineSoundLink::SetEventPosition(float x, float y, float z) {
    eventPosition = {x, y, z};
    hasEventPosition = true;
}

float MachineSoundLink::InputValue(std::int32_t index, float none) const {
    switch (index) {
    case 1: return input1;
    case 2: return input2;
    case 3: return input3;
    default: return none;
    }
}

void MachineSoundLink::Update() {
    for (SoundMapping& mapping : mappings) {
        if (!mapping.isTrigger) {
            if ((mapping.requiresActive && !isActive) || mapping.input == 0) {
                continue;
            }
            bool inRange = true;
            if (mapping.rangeInput != 0) {
                const float tested = InputValue(mapping.rangeInput, 0);
                // Written so that a value that is not a number is out of range too.
                inRange = tested >= mapping.rangeMin && tested <= mapping.rangeMax;
            }
            if (inRange) {
                mapping.value = std::abs(InputValue(mapping.input, 0)) * mapping.factor;
                if (mapping.target) {
                    mapping.target->SetInput(channel, mapping.value);
                }
            }
        } else if ((mapping.eventMask & pendingEvents) != 0) {
            mapping.value = std::abs(InputValue(mapping.input, 1)) * mapping.factor;
            if (mapping.target) {
                mapping.target->Trigger(mapping.value);
            }
        }
        if (hasEventPosition && mapping.target) {
            mapping.target->SetPosition(eventPosition.x, eventPosition.y, eventPosition.z);
        }
    }
    isActive = false;
    pendingEvents = 0;
}

void MachineSoundLink::DescribeFields(FieldTable<MachineSoundLink>& fields) {
    fields.Add("mappings", &MachineSoundLink::mappings);
    fields.Add("channel", &MachineSoundLink::channel);
}

SITEWORK_CONTENT_VARIANT(MachineSoundLink);

} // namespace sitework
