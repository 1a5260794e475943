// Finds, below or above an object of the scene, the first object that carries a component of a chosen kind.
#include "foundation/core/hierarchy_search.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/renderer.h"

#include <array>

namespace sitework {
namespace {

bool IsTransform(const Component& component) {
    return dynamic_cast<const Transform*>(&component) != nullptr;
}

bool IsRenderer(const Component& component) {
    return dynamic_cast<const Renderer*>(&component) != nullptr;
}

// Which type each kind is, not state of a game: it outlives the engine, so kinds may be registered as the program
// starts.
constinit std::array<HierarchySearch::KindTest, HierarchySearch::kUpwardKinds> kinds{&IsTransform, &IsRenderer};

Ref<GameObject> SearchDown(const GameObject& object, int kind) {
    if (HierarchySearch::HasKind(object, kind)) {
        return const_cast<GameObject*>(&object);
    }
    const Transform& transform = object.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        if (Ref<GameObject> found = SearchDown(transform.Child(i).GetGameObject(), kind)) {
            return found;
        }
    }
    return {};
}

} // namespace

void HierarchySearch::RegisterKind(SearchKind kind, KindTest test) {
    kinds[static_cast<std::size_t>(kind)] = test;
}

bool HierarchySearch::HasKind(const GameObject& object, int kind) {
    if (kind < 0 || kind >= kUpwardKinds) {
        return false;
    }
    const KindTest test = kinds[static_cast<std::size_t>(kind)];
    if (!test) {
        return false;
    }
    for (const auto& component : object.Components()) {
        if (test(*component)) {
            return true;
        }
    }
    return false;
}

Ref<GameObject> HierarchySearch::FindInChildren(Ref<GameObject> object, int kind) {
    if (!object || kind < 0 || kind >= kDownwardKinds) {
        return {};
    }
    return SearchDown(*object, kind);
}

Ref<GameObject> HierarchySearch::FindInParents(Ref<GameObject> object, int kind) {
    if (kind < 0 || kind >= kUpwardKinds) {
        return {};
    }
    for (Ref<GameObject> node = object; node;) {
        if (HasKind(*node, kind)) {
            return node;
        }
        const Ref<Transform> parent = node->GetTransform().Parent();
        node = parent ? Ref<GameObject>(&parent->GetGameObject()) : Ref<GameObject>();
    }
    return {};
}

} // namespace sitework
