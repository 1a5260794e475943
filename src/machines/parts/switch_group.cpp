// A set of a machine's objects that a switch shows in one of two arrangements: in state 1 the objects flagged for it
// are shown and the others hidden, in state 0 the reverse.
#include "machines/parts/switch_group.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"

namespace sitework {

bool SwitchGroup::Validate() const {
    if (objects.size() != activeInState1.size()) {
        Log::Error(*this, "A switch group has {} objects and {} flags", objects.size(), activeInState1.size());
        return false;
    }
    for (const Ref<GameObject>& object : objects) {
        if (!object) {
            Log::Error(*this, "A switch group misses one of its objects");
            return false;
        }
    }
    return true;
}

void SwitchGroup::Toggle() {
    state = !state;
    if (!Validate()) {
        return;
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        objects[i]->SetActive(state == activeInState1[i]);
    }
}

void SwitchGroup::DescribeFields(FieldTable<SwitchGroup>& fields) {
    fields.Add("state", &SwitchGroup::state);
    fields.Add("objects", &SwitchGroup::objects);
    fields.Add("activeInState1", &SwitchGroup::activeInState1);
}

SITEWORK_COMPONENT(SwitchGroup);

} // namespace sitework
