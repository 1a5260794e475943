// A mission step that plays a short music jingle over the game.
#include "missions/steps/jingle_step.h"

#include "audio/core/audio_manager.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void JingleStep::DescribeFields(FieldTable<JingleStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("jingle", &JingleStep::jingle);
}

Routine JingleStep::Execute() {
    if (const Ref<AudioManager> audio = AudioManager::Instance()) {
        audio->PlayJingle(jingle);
    }
    co_return;
}

SITEWORK_COMPONENT(JingleStep);

} // namespace sitework
