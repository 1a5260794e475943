/// Copying a prefab or a live object into the scene.
#pragma once

#include "engine_api/objects/game_object.h"

#include <optional>

namespace sitework {

namespace detail {
struct WorldPose {
    Vector3 position;
    Quaternion rotation;
};

Ref<Object> Clone(const Object& original, Ref<Transform> parent, const std::optional<WorldPose>& pose);
} // namespace detail

/// Copies an object with all below it; given a component, copies its object and returns the component's copy.
/// What is copied is the content fields. References that stay inside the copy are pointed at the copy, others are
/// kept. The copy keeps the original's name and local pose and, if active, has woken by the time this returns.
template <std::derived_from<Object> T>
Ref<T> Instantiate(Ref<T> original, Ref<Transform> parent = {}) {
    return detail::Clone(*original, parent, std::nullopt).template As<T>();
}

/// The same, with the copy at a world pose before it wakes.
template <std::derived_from<Object> T>
Ref<T> Instantiate(Ref<T> original, const Vector3& position, const Quaternion& rotation, Ref<Transform> parent = {}) {
    return detail::Clone(*original, parent, detail::WorldPose{position, rotation}).template As<T>();
}

} // namespace sitework
