// What game objects and components have in common: they live in a scene and end by `Destroy`.
#include "engine_api/objects/object.h"

#include "engine/objects/life_cycle.h"
#include "engine/time/frame_clock.h"
#include "engine_api/system/engine_static.h"

namespace sitework {
namespace {
EngineStatic<int> lastInstanceId;
}

Object::Object() : instanceId(++*lastInstanceId) {}

void Destroy(Ref<Object> object) {
    Destroy(object, 0);
}

void Destroy(Ref<Object> object, float seconds) {
    if (object) {
        engine::LifeCycle::Get().DestroyAt(object, engine::FrameClock::Get().Now() + seconds);
    }
}

void DestroyImmediate(Ref<Object> object) {
    if (object) {
        engine::LifeCycle::Get().DestroyNow(*object);
    }
}

} // namespace sitework
