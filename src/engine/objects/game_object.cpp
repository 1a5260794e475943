// A named node of a scene, which owns its components.
#include "engine_api/objects/game_object.h"

#include "engine/objects/life_cycle.h"
#include "engine_api/system/log.h"

#include <utility>

namespace sitework {

using engine::LifeCycle;

// The object starts dormant and is then moved into place. SendMoved comes last because it
// refreshes the activity, which depends on the new parent or scene, and thereby wakes the
// components.
GameObject& GameObject::Create(std::string name, std::unique_ptr<Transform> transform, Transform* parent) {
    LifeCycle& lifeCycle = LifeCycle::Get();
    GameObject& object = lifeCycle.CreateDormant(std::move(name), std::move(transform), nullptr);
    LifeCycle::Move(*object.transform, parent, lifeCycle.ActiveScene());
    lifeCycle.SendMoved(*object.transform, nullptr, false);
    return object;
}

// The first name may match an object at any depth, not just a root, and the rest is sought below
// it: "Door/Handle" looks for "Handle" under each "Door".
Ref<GameObject> GameObject::Find(std::string_view path) {
    const std::string_view first = path.substr(0, path.find('/'));
    for (const Ref<Transform>& start : FindObjectsOfType<Transform>()) {
        if (start->Name() == first) {
            const Ref<Transform> found = first == path ? start : start->Find(path.substr(first.size() + 1));
            // An inactive match does not end the search, since a later object of the same name may
            // be active.
            if (found && found->GetGameObject().activeInHierarchy) {
                return found->GetGameObject();
            }
        }
    }
    return {};
}

Ref<GameObject> GameObject::FindWithTag(std::string_view tag) {
    const std::vector<Ref<GameObject>> found = FindAllWithTag(tag);
    return found.empty() ? Ref<GameObject>() : found.front();
}

std::vector<Ref<GameObject>> GameObject::FindAllWithTag(std::string_view tag) {
    std::vector<Ref<GameObject>> found;
    for (const Ref<Transform>& transform : FindObjectsOfType<Transform>()) {
        if (transform->GetGameObject().tag == tag) {
            found.push_back(transform->GetGameObject());
        }
    }
    return found;
}

GameObject::~GameObject() {
    // The listener entries hold plain pointers to the components, so they go before the components
    // do.
    collisionListeners.clear();
    triggerListeners.clear();
    ++listenersRevision;
    // Taken from the back one by one, so that a component's destructor can still reach the
    // transform, which comes first in the list.
    while (!components.empty()) {
        components.pop_back(); // the transform last
    }
}

void GameObject::SetLayer(int value) {
    if (value < 0 || value >= kLayerCount) {
        throw std::out_of_range(fmt::format("there is no layer {}", value));
    }
    // The exchange yields the old layer, so setting the same one again sends nothing.
    if (std::exchange(layer, value) != value) {
        LifeCycle::SendLayerChanged(*this);
    }
}

void GameObject::SetActive(bool value) {
    if (std::exchange(activeSelf, value) != value) {
        LifeCycle::Get().RefreshActivity(*this);
        // The parent is told even if nothing changed in the hierarchy's activity, as when a child
        // is switched under an inactive parent.
        LifeCycle::SendChildrenChanged(transform->Parent().Get());
    }
}

bool GameObject::IsPrefab() const {
    // A destroyed object counts as a prefab too, since SceneOf falls back to the dormant scene.
    return LifeCycle::SceneOf(*this).isDormant;
}

Component& GameObject::Add(std::unique_ptr<Component> component) {
    Component& added = LifeCycle::Attach(*this, std::move(component));
    // On an active object Awake, and OnEnable if the component is enabled, are sent before Add
    // returns; on a prefab both wait.
    LifeCycle::Get().Refresh(added);
    return added;
}

std::string GameObject::Describe() const {
    const Ref<Transform> parent = transform->Parent();
    return parent ? parent->GetGameObject().Describe() + "/" + name : name;
}

void DontDestroyOnLoad(GameObject& root) {
    if (root.GetTransform().Parent() || root.IsPrefab()) {
        Log::Warning(root, "only a root object of a scene can outlive that scene");
        return;
    }
    // The persistent scene is kept apart from the list of loaded scenes, so removing those leaves
    // it alone. Children come along, since a scene lists its roots only.
    LifeCycle::Move(root.GetTransform(), nullptr, LifeCycle::Get().PersistentScene());
}

std::vector<Ref<GameObject>> RootObjects() {
    return LifeCycle::Get().RootObjects();
}

} // namespace sitework
