/// Clearing a list of components together with the objects that carry them.
#pragma once

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/object.h"

namespace sitework {

/// Destroys the game object of every live component in `components` (a list of `Ref`s), in order, and empties the list.
template <class RefList>
void DestroyGameObjects(RefList& components) {
    for (const auto& component : components) {
        if (component) {
            Destroy(Ref<Object>(&component->GetGameObject()));
        }
    }
    components.clear();
}

} // namespace sitework
