// Copying a prefab or a live object into the scene.
#include "engine_api/objects/instantiate.h"

#include "engine/objects/life_cycle.h"
#include "engine/resources/type_registry.h"

namespace sitework {

using engine::LifeCycle;

/// Pairs each object and component of a hierarchy with its copy.
class CloneMap {
public:
    /// Copies the shape of the hierarchy and its components, whose fields are still at their defaults.
    GameObject& CopyStructure(const GameObject& original, Transform* parent) {
        const auto components = original.Components();
        // The transform is always the first component. Creating it from its registered type gives
        // the copy the same kind of transform, and it is paired apart from the others below.
        const ComponentType* transformType = components[0]->Type();
        std::unique_ptr<Transform> transform(static_cast<Transform*>(transformType->create().release()));
        GameObject& copy = LifeCycle::Get().CreateDormant(original.Name(), std::move(transform), parent, transformType);
        copy.SetTag(original.Tag());
        copy.SetLayer(original.Layer());
        LifeCycle::PresetActive(copy, original.IsActiveSelf());
        pairs.push_back({&original, &copy});
        Pair(*components[0], copy.GetTransform());
        for (const auto& component : components.subspan(1)) {
            Pair(*component, LifeCycle::Attach(copy, component->Type()->create(), component->Type()));
        }
        for (const Transform* child : original.GetTransform().Children()) {
            CopyStructure(child->GetGameObject(), &copy.GetTransform());
        }
        return copy;
    }

    // Needs the whole structure to be copied first, because a field may refer to any object of the
    // hierarchy. The sort by address must come before the first Find, which searches by halves.
    void CopyFields() {
        std::ranges::sort(pairs, {}, &ObjectPair::original);
        for (const auto& [original, copy] : componentPairs) {
            // The copies are not awake yet, so this records the switch without sending a message.
            copy->SetEnabled(original->IsEnabled());
            // The cast to void gives the start of the whole object, even where the Component part
            // lies further in.
            original->Type()->fields().Copy(dynamic_cast<void*>(copy), dynamic_cast<const void*>(original), *this);
        }
    }

    Object* Find(const Object* original) const {
        const auto pair = std::ranges::lower_bound(pairs, original, {}, &ObjectPair::original);
        return pair != pairs.end() && pair->original == original ? pair->copy : nullptr;
    }

private:
    struct ObjectPair {
        const Object* original;
        Object* copy;
    };

    void Pair(const Component& original, Component& copy) {
        pairs.push_back({&original, &copy});
        componentPairs.emplace_back(&original, &copy);
    }

    std::vector<ObjectPair> pairs;
    // Kept in the order of creation, while `pairs` is sorted by address.
    std::vector<std::pair<const Component*, Component*>> componentPairs;
};

namespace {

// Walks the whole hierarchy before anything is created, so a component without a type throws while
// there is no half-built copy to clear away.
void CheckCopyable(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (!component->Type()) {
            throw std::logic_error(component->Describe() + " cannot be copied: it lacks its SITEWORK_COMPONENT");
        }
    }
    for (const Transform* child : object.GetTransform().Children()) {
        CheckCopyable(child->GetGameObject());
    }
}

} // namespace

// A reference into the copied hierarchy moves to the copy, and one that leads outside stays: a
// crane's link to its own hook finds the new hook, its link to a shared depot the same depot. Null
// stays null.
Object* Remap(const CloneMap& map, Object* original) {
    Object* copy = map.Find(original);
    return copy ? copy : original;
}

// Given a component, copies its whole object with everything below it and returns the matching
// component of the copy.
Ref<Object> detail::Clone(const Object& original, Ref<Transform> parent, const std::optional<WorldPose>& pose) {
    const auto* component = dynamic_cast<const Component*>(&original);
    const GameObject& root = component ? component->GetGameObject() : static_cast<const GameObject&>(original);
    CheckCopyable(root);

    CloneMap map;
    // Built without a parent among the dormant objects, so that no component wakes while its
    // fields are still at their defaults.
    Transform& transform = map.CopyStructure(root, nullptr).GetTransform();
    map.CopyFields();
    // Held as a reference because the messages below may destroy the copy.
    const Ref<Object> copy = map.Find(&original);

    LifeCycle& lifeCycle = LifeCycle::Get();
    LifeCycle::Move(transform, parent.Get(), lifeCycle.ActiveScene());
    LifeCycle::FinishBuilding(transform);
    if (pose) {
        // The pose is in world space, so it is set after the move under the parent.
        transform.SetPositionAndRotation(pose->position, pose->rotation);
    }
    LifeCycle::SendChildrenChanged(parent.Get());
    // Comes last: Awake and OnEnable then find the fields, parent and pose in place.
    lifeCycle.RefreshActivity(transform.GetGameObject());
    return copy;
}

} // namespace sitework
