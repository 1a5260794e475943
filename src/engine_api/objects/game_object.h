/// A named node of a scene, which owns its components.
#pragma once

#include "engine_api/objects/component.h"
#include "engine_api/objects/component_cast.h"
#include "engine_api/objects/transform.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class ICollisionListener;
class ITriggerListener;

namespace engine {
struct Scene;
}

/// A component that hears of contacts, with the interface by which it hears.
template <class Listener>
struct ContactListener {
    Component* component = nullptr;
    Listener* listener = nullptr;
    /// Whether a stay does anything to it (see `ComponentType`).
    bool hearsStays = true;
};

class GameObject final : public Object {
public:
    static constexpr int kLayerCount = 32;

    /// Makes an active object at the origin of `parent`, or at the root of the active scene.
    template <std::derived_from<Transform> TransformType = Transform>
    static GameObject& Create(std::string name, Ref<Transform> parent = {}) {
        return Create(std::move(name), std::make_unique<TransformType>(), parent.Get());
    }

    /// The first active object with this name, or with this path of names ("Yard/Gate").
    static Ref<GameObject> Find(std::string_view path);
    static Ref<GameObject> FindWithTag(std::string_view tag);
    static std::vector<Ref<GameObject>> FindAllWithTag(std::string_view tag);

    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    int Layer() const { return layer; }
    void SetLayer(int value);

    Transform& GetTransform() const { return *transform; }

    bool IsActiveSelf() const { return activeSelf; }
    bool IsActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    /// Whether this is part of a loaded prefab: a pattern to copy, which is in no scene and never wakes.
    bool IsPrefab() const;

    /// Adds a component; on an active object it has woken by the time this returns.
    template <std::derived_from<Component> T>
    T& AddComponent() {
        return static_cast<T&>(Add(std::make_unique<T>()));
    }

    /// The first component that is a `T`, which may be a base class or an interface.
    template <class T>
    Ref<T> GetComponent() const {
        for (const auto& component : components) {
            if (T* match = ComponentAs<T>(component.get())) {
                return Ref<T>(match, *component);
            }
        }
        return {};
    }

    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> found;
        AppendComponents(found);
        return found;
    }

    /// Looks at this object, active or not, then depth first at those below it that are switched on.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        Ref<T> found = GetComponent<T>();
        for (int i = 0; !found && i < transform->ChildCount(); ++i) {
            const GameObject& child = transform->Child(i).GetGameObject();
            if (includeInactive || child.activeSelf) {
                found = child.GetComponentInChildren<T>(includeInactive);
            }
        }
        return found;
    }

    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> found;
        AppendComponentsInChildren(found, includeInactive);
        return found;
    }

    /// Looks at this object, then upwards.
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const {
        for (Ref<Transform> node = transform; node; node = node->Parent()) {
            const GameObject& object = node->GetGameObject();
            if (includeInactive || object.activeSelf) {
                if (Ref<T> found = object.GetComponent<T>()) {
                    return found;
                }
            }
        }
        return {};
    }

    template <class T>
    void AppendComponents(std::vector<Ref<T>>& found) const {
        for (const auto& component : components) {
            if (T* match = ComponentAs<T>(component.get())) {
                found.emplace_back(match, *component);
            }
        }
    }

    template <class T>
    void AppendComponentsInChildren(std::vector<Ref<T>>& found, bool includeInactive = false) const {
        AppendComponents(found);
        for (const Transform* child : transform->Children()) {
            if (includeInactive || child->GetGameObject().activeSelf) {
                child->GetGameObject().AppendComponentsInChildren(found, includeInactive);
            }
        }
    }

    /// Every component, the transform first. Valid until one is added or destroyed.
    std::span<const std::unique_ptr<Component>> Components() const { return components; }

    /// The components that hear of collisions and of triggers, in the order of the components. Each is found once,
    /// when it is added, so that the physics tells them without searching. Valid until one is added or destroyed.
    std::span<const ContactListener<ICollisionListener>> CollisionListeners() const { return collisionListeners; }
    std::span<const ContactListener<ITriggerListener>> TriggerListeners() const { return triggerListeners; }
    /// Counts the changes of any object's listeners, so that whoever learnt that nobody hears knows when to look again.
    static std::uint64_t ListenersRevision() { return listenersRevision; }
    /// Counts the components destroyed apart from their objects, so that whoever keeps what it found of a neighbour
    /// knows when to look again.
    static std::uint64_t ComponentRemovals() { return componentRemovals; }

    std::string Describe() const override;

private:
    friend class engine::LifeCycle;

    explicit GameObject(std::string name) : name(std::move(name)) {}
    static GameObject& Create(std::string name, std::unique_ptr<Transform> transform, Transform* parent);
    Component& Add(std::unique_ptr<Component> component);

    static inline std::uint64_t listenersRevision = 0;
    static inline std::uint64_t componentRemovals = 0;

    std::string name;
    std::string tag;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<ContactListener<ICollisionListener>> collisionListeners;
    std::vector<ContactListener<ITriggerListener>> triggerListeners;
    Transform* transform = nullptr;
    engine::Scene* scene = nullptr; // of a root object only
    std::size_t storeIndex = 0;
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool dying = false;
};

inline Transform& Component::GetTransform() const {
    return gameObject->GetTransform();
}

template <class T>
Ref<T> Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}

template <class T>
std::vector<Ref<T>> Component::GetComponents() const {
    return gameObject->GetComponents<T>();
}

template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject->GetComponentInChildren<T>(includeInactive);
}

template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject->GetComponentsInChildren<T>(includeInactive);
}

template <class T>
Ref<T> Component::GetComponentInParent(bool includeInactive) const {
    return gameObject->GetComponentInParent<T>(includeInactive);
}

/// Lets a root object outlive the scene that it is in.
void DontDestroyOnLoad(GameObject& root);

/// The root objects of all scenes, active or not, in order.
std::vector<Ref<GameObject>> RootObjects();

/// Every `T` on an active object, in the order of scenes and hierarchy. It walks everything: not for each frame.
template <class T>
std::vector<Ref<T>> FindObjectsOfType() {
    std::vector<Ref<T>> found;
    for (const Ref<GameObject>& root : RootObjects()) {
        if (root->IsActiveInHierarchy()) {
            root->AppendComponentsInChildren(found);
        }
    }
    return found;
}

template <class T>
Ref<T> FindObjectOfType() {
    const std::vector<Ref<T>> found = FindObjectsOfType<T>();
    return found.empty() ? Ref<T>() : found.front();
}

} // namespace sitework
