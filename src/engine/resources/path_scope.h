/// Resolves the references of one component in a prefab or scene file; docs/content.md has the notation.
#pragma once

#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_list.h"

namespace sitework::engine {

class HierarchyBuilder;

class PathScope final : public ReferenceScope {
public:
    PathScope(const HierarchyBuilder& builder, Transform& owner, Transform& fileRoot)
        : builder(builder), owner(owner), fileRoot(fileRoot) {}

    Object& Resolve(const ContentNode& node, Filter accepts) const override;

    /// The object at `path`. A failure is blamed on `node`.
    static Transform& Follow(const ContentNode& node, std::string_view path, Transform& owner, Transform& fileRoot);

private:
    const HierarchyBuilder& builder;
    Transform& owner;
    Transform& fileRoot;
};

} // namespace sitework::engine
