/// The registry of scene objects that a mission's steps create, which live under the mission: each under a key,
/// with the number of holders that keep it. Part of the mission, whose transform holds their container.
#pragma once

#include "engine_api/objects/ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class GameObject;
class Mission;
class Transform;

class MissionObjectRegistry {
public:
    explicit MissionObjectRegistry(Mission& mission) : mission(mission) {}
    MissionObjectRegistry(const MissionObjectRegistry&) = delete;
    MissionObjectRegistry& operator=(const MissionObjectRegistry&) = delete;

    void RegisterObject(Ref<GameObject> object, const std::string& key);
    Ref<GameObject> FindObject(std::string_view key) const;
    std::string GetObjectKey(const Ref<GameObject>& object) const;
    bool IsObjectRegistered(const Ref<GameObject>& object) const;
    /// Counts one more holder; a new object gets a fresh key.
    std::string AcquireObject(Ref<GameObject> object);
    void ReleaseObject(const Ref<GameObject>& object, bool force, bool destroy);
    void ReleaseKey(std::string_view key, bool destroy);
    void ClearObjects();
    Ref<Transform> GetObjectContainer();

private:
    /// A scene object of the registry, under its key, with the number of holders that keep it.
    struct RegisteredObject {
        std::string key;
        Ref<GameObject> object;
        std::int32_t holders = 1;
    };

    /// The index of the entry under `key`, or of `object`; the registry's size when there is none.
    std::size_t FindRegistered(std::string_view key) const;
    std::size_t FindRegistered(const Ref<GameObject>& object) const;
    /// Drops one holder of the registered object at `index`; the last one, or `force`, unregisters it.
    void ReleaseAt(std::size_t index, bool force, bool destroy);

    Mission& mission;
    std::vector<RegisteredObject> registeredObjects;
    Ref<Transform> objectContainer;
};

} // namespace sitework
