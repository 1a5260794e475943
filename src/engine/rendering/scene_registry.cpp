// The enabled components that take part in the picture, each list in order of enabling.
#include "engine/rendering/scene_registry.h"

#include "engine_api/system/engine_static.h"

namespace sitework::engine {

namespace {
EngineStatic<SceneRegistry> registry;
}

SceneRegistry& SceneRegistry::Get() {
    return *registry;
}

} // namespace sitework::engine
