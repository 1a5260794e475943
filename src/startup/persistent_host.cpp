// The object of the main scene that outlasts every scene change and makes sure that time runs.
#include "startup/persistent_host.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"

namespace sitework {

void PersistentHost::Awake() {
    ManagedBehaviour::Awake();
    Log::Info("persistent host awake");
    Time::SetTimeScale(1.0f);
    DontDestroyOnLoad(GetGameObject());
}

void PersistentHost::OnDestroy() {
    UnsubscribeAll();
    Time::SetTimeScale(1.0f);
    Resources::UnloadUnusedAssets();
}

void PersistentHost::DescribeFields(FieldTable<PersistentHost>& fields) {
    fields.Inherit<ManagedBehaviour>();
}

SITEWORK_COMPONENT(PersistentHost);

} // namespace sitework
