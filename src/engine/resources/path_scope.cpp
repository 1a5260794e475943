// Resolves the references of one component in a prefab or scene file; docs/content.md has the notation.
#include "engine/resources/path_scope.h"

#include "engine/resources/hierarchy_builder.h"
#include "engine/resources/resource_store.h"

#include <fmt/format.h>

#include <utility>

namespace sitework {
namespace {

// The object itself is tried before its components, and the first that fits wins, even if several
// would. To choose among them, a reference has to name the component after a colon.
Object& FirstThatFits(const ContentNode& node, GameObject& object, ReferenceScope::Filter accepts) {
    if (accepts(object)) {
        return object;
    }
    for (const auto& component : object.Components()) {
        if (accepts(*component)) {
            return *component;
        }
    }
    node.Fail(fmt::format("'{}' has no component that fits this field", node.Text()));
}

Transform* OnlyOneNamed(const ContentNode& node, const Transform& root, std::string_view name) {
    Transform* found = nullptr;
    for (const Ref<Transform>& candidate : root.GetComponentsInChildren<Transform>(true)) {
        // The exchange stores the match and yields the earlier one: null for the first match, so
        // the search goes on, and non-null for the second, which fails. No match at all gives
        // null, which Follow reports.
        if (candidate->Name() == name && std::exchange(found, candidate.Get())) {
            node.Fail(fmt::format("more than one object is named '{}'", name));
        }
    }
    return found;
}

} // namespace

// Without a hierarchy around it, a reference can only mean a prefab: "@props/crate" asks the store
// for "props/crate". Text without '@' leaves the Ref empty and fails like a missing prefab.
Object& ReferenceScope::Resolve(const ContentNode& node, Filter accepts) const {
    const std::string_view path = node.Text();
    const Ref<GameObject> prefab =
        path.starts_with('@') ? engine::ResourceStore::Get().Prefab(path.substr(1)) : nullptr;
    if (!prefab) {
        node.Fail(fmt::format("there is no prefab '{}'", path));
    }
    return FirstThatFits(node, *prefab, accepts);
}

Object& engine::PathScope::Resolve(const ContentNode& node, Filter accepts) const {
    const std::string_view text = node.Text();
    if (text.starts_with('@')) {
        return ReferenceScope::Resolve(node, accepts);
    }
    const std::size_t colon = text.find(':');
    // "Door/Handle:Light left" splits at 11 into the path "Door/Handle" and the component key
    // "Light left". An empty path, as in ":Light", stays at the owner.
    GameObject& object = Follow(node, text.substr(0, colon), owner, fileRoot).GetGameObject();
    if (colon == std::string_view::npos) {
        return FirstThatFits(node, object, accepts);
    }
    const Ref<Component> component = builder.FindComponent(object, text.substr(colon + 1));
    // A named component has to fit by itself; no other component of the object is tried in its
    // place.
    if (!component || !accepts(*component)) {
        node.Fail(fmt::format("'{}' is no component that fits this field", text));
    }
    return *component;
}

Transform& engine::PathScope::Follow(const ContentNode& node, std::string_view path, Transform& owner,
                                     Transform& fileRoot) {
    // The leading '/' only picks the start. It then yields an empty step, which the loop passes
    // over.
    Transform* place = path.starts_with('/') ? &fileRoot : &owner;
    for (std::size_t start = 0; start < path.size();) {
        // For "../Lamp" the first step is ".." and start becomes 3; the second search finds no
        // slash, substr stops at the end and gives "Lamp", and start becomes 8, past the size of
        // 7, which ends the loop.
        const std::string_view step = path.substr(start, path.find('/', start) - start);
        start += step.size() + 1;
        if (step == "..") {
            place = place->Parent().Get();
        } else if (step.starts_with('~')) {
            // Searches the whole file root, wherever the steps before it led.
            place = OnlyOneNamed(node, fileRoot, step.substr(1));
        } else if (!step.empty() && step != ".") {
            place = place->Find(step).Get();
        }
        // Tested after each step, so that the next one does not start from null.
        if (!place) {
            node.Fail(fmt::format("there is no object at '{}' (nothing at '{}')", path, step));
        }
    }
    return *place;
}

} // namespace sitework
