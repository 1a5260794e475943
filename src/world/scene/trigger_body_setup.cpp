// Components that prepare their object when it starts: a trigger's body, or the object switched off.
#include "world/scene/trigger_body_setup.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

// Gives an object what it needs to act as a trigger, or takes it away again, and lets a second
// component set whether its object is active. `Start` calls Configure(true), which adds only what
// is missing.
void TriggerBodySetup::Configure(bool add) {
    GameObject& object = GetGameObject();
    if (add) {
        if (!object.GetComponent<Rigidbody>()) {
            object.AddComponent<Rigidbody>().useGravity = false;
        }
        // A collider of any kind counts, and one already there keeps its own trigger setting.
        if (!object.GetComponent<Collider>()) {
            object.AddComponent<BoxCollider>().SetTrigger(true);
        }
        return;
    }
    if (const Ref<Rigidbody> body = object.GetComponent<Rigidbody>()) {
        Destroy(body);
    }
    if (const Ref<Collider> collider = object.GetComponent<Collider>()) {
        Destroy(collider);
    }
}

void TriggerBodySetup::DescribeFields(FieldTable<TriggerBodySetup>& /*fields*/) {}
SITEWORK_COMPONENT(TriggerBodySetup);

void DeactivateOnStart::Start() {
    // With `deactivate` false this switches the object on, rather than leaving it as it was.
    GetGameObject().SetActive(!deactivate);
}

void DeactivateOnStart::DescribeFields(FieldTable<DeactivateOnStart>& fields) {
    fields.Add("deactivate", &DeactivateOnStart::deactivate);
}
SITEWORK_COMPONENT(DeactivateOnStart);

} // namespace sitework
