/// Makes the objects that a prefab or scene file describes.
#pragma once

#include "engine_api/objects/game_object.h"
#include "engine_api/resources/content_node.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sitework::engine {

/// Works in two passes: first all objects and components, instances included, and only then their fields, so that a
/// reference can point anywhere. What it makes is dormant, and is destroyed with the builder unless released.
class HierarchyBuilder {
public:
    explicit HierarchyBuilder(std::string rootName);
    ~HierarchyBuilder() { DestroyImmediate(root); }
    HierarchyBuilder(const HierarchyBuilder&) = delete;
    HierarchyBuilder& operator=(const HierarchyBuilder&) = delete;

    /// The first pass.
    void AddPrefab(const ContentNode& document);
    /// The same for a scene, whose objects become the children of the root.
    void AddScene(const ContentNode& document);
    /// The second pass.
    void ReadFields(bool checkRequired);

    GameObject& Root() const { return *root; }
    Ref<GameObject> Release() { return std::exchange(root, {}); }
    /// The component that was written as "Type" or "Type label".
    Ref<Component> FindComponent(const GameObject& object, std::string_view key) const;

private:
    /// Something that one file says about one component.
    struct Assignment {
        Ref<Component> component;
        const ContentNode* node;
        Transform* fileRoot;
    };

    GameObject& Create(const ContentNode& node, Transform* parent);
    const ComponentType* TransformTypeOf(const ContentNode& node);
    template <class Visit>
    void VisitPrefab(const ContentNode& node, Visit visit);
    void Apply(const ContentNode& node, GameObject& object, Transform& fileRoot);
    void ApplyEntry(const ContentNode& entry, GameObject& object, Transform& fileRoot);
    void ApplyComponent(const ContentNode& entry, GameObject& object, Transform& fileRoot);
    void Read(const Assignment& assignment) const;
    void InheritLayers(GameObject& object) const;

    std::string rootName;
    Ref<GameObject> root;
    std::vector<Assignment> assignments;
    std::vector<const ContentNode*> openPrefabs;
    std::unordered_map<const Component*, std::string> keys;
    std::unordered_map<const GameObject*, int> layers;
};

} // namespace sitework::engine
