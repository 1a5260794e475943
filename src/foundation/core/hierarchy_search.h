/// Finds, below or above an object of the scene, the first object that carries a component of a chosen kind.
#pragma once

#include "engine_api/objects/ref.h"

namespace sitework {

class Component;
class GameObject;

/// The kinds that the searches know. Those of higher layers are registered by their owners; a kind that nobody
/// registered finds nothing.
enum class SearchKind : int {
    Transform = 0,
    Renderer = 1,
    RoadSection = 5,
    UpwardOnly = 6, // beyond the kinds that the downward search takes
};

class HierarchySearch {
public:
    static constexpr int kDownwardKinds = 6; // 0 to 5
    static constexpr int kUpwardKinds = 7;   // 0 to 6

    /// Whether a component is of a kind: a test the owning layer registers for its own component type.
    using KindTest = bool (*)(const Component& component);
    static void RegisterKind(SearchKind kind, KindTest test);

    template <class T>
    static void RegisterKind(SearchKind kind) {
        RegisterKind(kind, [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; });
    }

    /// Depth first: the object itself before its children, which are searched only when it fails. Nothing for a kind
    /// outside 0 to 5, or one that nobody registered.
    static Ref<GameObject> FindInChildren(Ref<GameObject> object, int kind);
    /// The object, then its parents up to the root. Nothing for a kind outside 0 to 6.
    static Ref<GameObject> FindInParents(Ref<GameObject> object, int kind);

    static bool HasKind(const GameObject& object, int kind);
};

} // namespace sitework
