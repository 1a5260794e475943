// The registry of scene objects that a mission's steps create: each under a key, with the number of holders that
// keep it, and under the mission's container of objects.
#include "missions/runtime/mission_object_registry.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/system/guid.h"
#include "engine_api/system/log.h"
#include "foundation/core/transform_util.h"
#include "missions/runtime/mission.h"

#include <algorithm>

namespace sitework {

// Puts the object under a key chosen by the caller. A key already in use gets the new object but
// keeps its holder count, so 3 holders stay 3; the object it replaces is neither destroyed nor
// moved out of the container.
void MissionObjectRegistry::RegisterObject(Ref<GameObject> object, const std::string& key) {
    if (!object) {
        Log::Warning(mission, "a missing object cannot be registered under {}", key);
        return;
    }
    const std::size_t index = FindRegistered(std::string_view(key));
    if (index == registeredObjects.size()) {
        registeredObjects.push_back({key, object});
    } else {
        RegisteredObject& entry = registeredObjects[index];
        entry.object = object;
        entry.holders = std::max(entry.holders, 1);
    }
    // Being below the container is what lets ClearObjects remove the object together with it.
    object->GetTransform().SetParent(GetObjectContainer());
}

// The index holds only until the next erase, which shifts the later entries down.
std::size_t MissionObjectRegistry::FindRegistered(std::string_view key) const {
    const auto found = std::find_if(registeredObjects.begin(), registeredObjects.end(),
                                    [key](const RegisteredObject& entry) { return entry.key == key; });
    return static_cast<std::size_t>(found - registeredObjects.begin());
}

// An object registered under two keys is found at the earlier entry, so its key and its releases
// go by that one.
std::size_t MissionObjectRegistry::FindRegistered(const Ref<GameObject>& object) const {
    const auto found = std::find_if(registeredObjects.begin(), registeredObjects.end(),
                                    [&object](const RegisteredObject& entry) { return entry.object == object; });
    return static_cast<std::size_t>(found - registeredObjects.begin());
}

Ref<GameObject> MissionObjectRegistry::FindObject(std::string_view key) const {
    const std::size_t index = FindRegistered(key);
    return index == registeredObjects.size() ? nullptr : registeredObjects[index].object;
}

std::string MissionObjectRegistry::GetObjectKey(const Ref<GameObject>& object) const {
    const std::size_t index = FindRegistered(object);
    return index == registeredObjects.size() ? std::string() : registeredObjects[index].key;
}

bool MissionObjectRegistry::IsObjectRegistered(const Ref<GameObject>& object) const {
    return FindRegistered(object) != registeredObjects.size();
}

// Each call needs a matching release. Acquiring a new object twice returns the same key with 2
// holders, so it takes two releases to unregister it. RegisterObject counts as a holder too: one
// registration and one acquisition also make 2.
std::string MissionObjectRegistry::AcquireObject(Ref<GameObject> object) {
    if (!object) {
        Log::Warning(mission, "a missing object cannot be acquired");
        return {};
    }
    std::string key;
    const std::size_t index = FindRegistered(object);
    if (index != registeredObjects.size()) {
        RegisteredObject& entry = registeredObjects[index];
        ++entry.holders;
        key = entry.key;
    } else {
        key = Guid::NewGuid().ToString();
        registeredObjects.push_back({key, object});
    }
    object->GetTransform().SetParent(GetObjectContainer());
    return key;
}

// For an object that isn't registered nothing happens, even with `destroy` set.
void MissionObjectRegistry::ReleaseObject(const Ref<GameObject>& object, bool force, bool destroy) {
    const std::size_t index = FindRegistered(object);
    if (index != registeredObjects.size()) {
        ReleaseAt(index, force, destroy);
    }
}

void MissionObjectRegistry::ReleaseKey(std::string_view key, bool destroy) {
    const std::size_t index = FindRegistered(key);
    if (index != registeredObjects.size()) {
        ReleaseAt(index, false, destroy);
    }
}

// With 2 holders the first release leaves 1 and returns, and the second reaches 0 and removes the
// entry. With `force` the entry goes at once, whatever the count, and the key held by others finds
// nothing afterwards. Without `destroy` the object stays where it is in the scene, so one still
// below the container goes with the next ClearObjects.
void MissionObjectRegistry::ReleaseAt(std::size_t index, bool force, bool destroy) {
    RegisteredObject& entry = registeredObjects[index];
    if (--entry.holders > 0 && !force) {
        return;
    }
    // Copied before the erase, because `entry` refers into the vector and no longer names this
    // object afterwards.
    const Ref<GameObject> released = entry.object;
    registeredObjects.erase(registeredObjects.begin() + static_cast<std::ptrdiff_t>(index));
    if (destroy) {
        Destroy(released);
    }
}

// Ignores holder counts. Destroying the container takes the objects below it along; the reset
// reference makes the next GetObjectContainer build a new one.
void MissionObjectRegistry::ClearObjects() {
    if (objectContainer) {
        DestroyImmediate(&objectContainer->GetGameObject());
    }
    objectContainer = nullptr;
    registeredObjects.clear();
}

Ref<Transform> MissionObjectRegistry::GetObjectContainer() {
    if (!objectContainer) {
        GameObject& container = GameObject::Create(std::string(Mission::kObjectContainerName), &mission.GetTransform());
        TransformUtil::ResetLocal(container.GetTransform());
        objectContainer = &container.GetTransform();
    }
    return objectContainer;
}

} // namespace sitework
