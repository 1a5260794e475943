// Makes the objects that a prefab or scene file describes.
#include "engine/resources/hierarchy_builder.h"

#include "engine/objects/life_cycle.h"
#include "engine/resources/path_scope.h"
#include "engine/resources/resource_store.h"
#include "engine/resources/type_registry.h"

#include <fmt/format.h>

#include <cctype>

namespace sitework::engine {
namespace {

// The case of the first letter alone separates components from an object's own fields, so "Light"
// is a component and "layer" is not. The cast is needed because isupper is undefined for a
// negative char, which a non-ASCII byte can be.
bool IsComponentKey(std::string_view key) {
    return !key.empty() && std::isupper(static_cast<unsigned char>(key.front()));
}

const ComponentType& TypeNamedBy(const ContentNode& entry) {
    // "Light left" gives "Light". Without a space, find returns npos and substr keeps the whole
    // key.
    const std::string_view name = std::string_view(entry.Key()).substr(0, entry.Key().find(' '));
    const ComponentType* type = ComponentTypes().Find(name);
    if (!type) {
        entry.Fail(fmt::format("unknown component '{}'", name));
    }
    return *type;
}

} // namespace

HierarchyBuilder::HierarchyBuilder(std::string rootName) : rootName(std::move(rootName)) {}

void HierarchyBuilder::AddPrefab(const ContentNode& document) {
    GameObject& object = Create(document, nullptr);
    // Set before the document is applied, so that a "name" in the file replaces it.
    object.SetName(rootName);
    // Stays on the list for the life of the builder, so that an instance of this prefab anywhere
    // inside it is refused.
    openPrefabs.push_back(&document);
    Apply(document, object, object.GetTransform());
}

void HierarchyBuilder::AddScene(const ContentNode& document) {
    document.ExpectKeys({"objects"});
    // An empty node names no transform type, so the holder gets a plain Transform. It also serves
    // as the file root of each object in the scene: a path with a leading '/' starts from it.
    Transform& holder = Create(ContentNode(), nullptr).GetTransform();
    for (const ContentNode& node : document["objects"].Items()) {
        Apply(node, Create(node, &holder), holder);
    }
}

// The transform's type has to be known before the object exists, because the object is created
// around its transform and ApplyComponent refuses to change the kind later.
GameObject& HierarchyBuilder::Create(const ContentNode& node, Transform* parent) {
    static const ComponentType* const plainTransform = ComponentTypes().Find(typeid(Transform));
    const ComponentType* type = TransformTypeOf(node);
    // The downcast holds because TransformTypeOf returns only types marked isTransform, or null
    // for a plain Transform.
    std::unique_ptr<Transform> transform(type ? static_cast<Transform*>(type->create().release()) : new Transform);
    GameObject& object = LifeCycle::Get().CreateDormant("", std::move(transform), parent, type ? type : plainTransform);
    // The one object without a parent is the root, which ReadFields walks from and the destructor
    // destroys.
    if (!parent) {
        root = object;
    }
    return object;
}

/// Calls `visit` with the document that the node is an instance of, if it is one.
template <class Visit>
void HierarchyBuilder::VisitPrefab(const ContentNode& node, Visit visit) {
    const ContentNode* path = node.Find("prefab");
    if (!path) {
        return;
    }
    const ContentNode* document = ResourceStore::Get().FindDocument(path->Text() + kPrefabSuffix);
    if (!document) {
        path->Fail(fmt::format("there is no prefab '{}'", path->Text()));
    }
    // The list is a stack of the documents being visited, compared by address. A inside B inside A
    // is refused, while two instances of A side by side are fine, as the first is popped before
    // the second is visited.
    if (std::ranges::find(openPrefabs, document) != openPrefabs.end()) {
        path->Fail(fmt::format("the prefab '{}' contains itself", path->Text()));
    }
    openPrefabs.push_back(document);
    visit(*document);
    openPrefabs.pop_back();
}

// The node's own entries are asked first, then its prefab, and so on inwards; null means that none
// names a transform. An instance can thus add a transform type that its prefab leaves out, but not
// replace one that the prefab names, since ApplyComponent then refuses the prefab's entry.
const ComponentType* HierarchyBuilder::TransformTypeOf(const ContentNode& node) {
    for (const ContentNode& entry : node.Entries()) {
        if (IsComponentKey(entry.Key()) && TypeNamedBy(entry).isTransform) {
            return &TypeNamedBy(entry);
        }
    }
    const ComponentType* type = nullptr;
    VisitPrefab(node, [&](const ContentNode& document) { type = TransformTypeOf(document); });
    return type;
}

void HierarchyBuilder::Apply(const ContentNode& node, GameObject& object, Transform& fileRoot) {
    // The prefab goes first, so that the node's own entries are laid over it: layer 2 in the
    // prefab and 5 in the node end as 5. Inside the prefab the file root is the instance itself,
    // which keeps its '/' and '~' paths apart from those of the outer file.
    VisitPrefab(node, [&](const ContentNode& document) { Apply(document, object, object.GetTransform()); });
    for (const ContentNode& entry : node.Entries()) {
        ApplyEntry(entry, object, fileRoot);
    }
}

// Entries take effect in their order in the file. Names, tags and the local placement are set at
// once, while layers and component fields are only noted for ReadFields.
void HierarchyBuilder::ApplyEntry(const ContentNode& entry, GameObject& object, Transform& fileRoot) {
    const std::string& key = entry.Key();
    Transform& transform = object.GetTransform();
    if (IsComponentKey(key)) {
        ApplyComponent(entry, object, fileRoot);
    } else if (key == "name") {
        object.SetName(entry.Text());
    } else if (key == "tag") {
        object.SetTag(entry.Text());
    } else if (key == "layer") {
        // Noted rather than set, because InheritLayers has to tell a layer that was given from one
        // that was not.
        layers[&object] = static_cast<int>(detail::ReadInteger(entry, 0, GameObject::kLayerCount - 1));
    } else if (key == "active") {
        LifeCycle::PresetActive(object, entry.As<bool>());
    } else if (key == "position") {
        transform.SetLocalPosition(entry.As<Vector3>());
    } else if (key == "rotation") {
        transform.SetLocalRotation(entry.As<Quaternion>());
    } else if (key == "scale") {
        transform.SetLocalScale(entry.As<Vector3>());
    } else if (key == "children") {
        for (const ContentNode& child : entry.Items()) {
            // The child is attached to its parent before its own entries are applied, so paths in
            // its overrides already have a hierarchy to walk.
            Apply(child, Create(child, &transform), fileRoot);
        }
    } else if (key == "overrides") {
        for (const ContentNode& change : entry.Entries()) {
            // The key is a path from this object, and '/' and '~' also start here rather than at
            // the file's root. What the change says still belongs to the outer file, so its
            // references are resolved from fileRoot.
            Apply(change, PathScope::Follow(change, change.Key(), transform, transform).GetGameObject(), fileRoot);
        }
    } else if (key != "prefab" && key != "partial") {
        // "prefab" was dealt with by VisitPrefab and "partial" is read by ResourceStore::Prefab,
        // so both pass without effect here.
        entry.Fail(fmt::format("unknown field '{}' of an object (known: name, tag, layer, active, position, rotation, "
                               "scale, prefab, children, overrides, and components)",
                               key));
    }
}

void HierarchyBuilder::ApplyComponent(const ContentNode& entry, GameObject& object, Transform& fileRoot) {
    const ComponentType& type = TypeNamedBy(entry);
    if (type.isTransform && &type != object.GetTransform().Type()) {
        entry.Fail(fmt::format("'{}' was made with another kind of transform", object.Name()));
    }
    // The whole key counts, label included: "Light left" and "Light right" are two components of
    // one type, while the same key in a prefab and in its instance means one component.
    Ref<Component> component = type.isTransform ? object.GetTransform() : FindComponent(object, entry.Key());
    if (entry.IsScalar() && entry.Text() == "remove") {
        if (!component || type.isTransform) {
            entry.Fail(fmt::format("there is no '{}' to remove", entry.Key()));
        }
        // Assignments already noted for this component stay in the list; its Ref turns empty and
        // ReadFields drops them.
        DestroyImmediate(component);
        return;
    }
    if (!component) {
        component = LifeCycle::Attach(object, type.create(), &type);
    }
    keys[component.Get()] = entry.Key();
    // Each file that mentions the component adds its own assignment, prefab before instance, so
    // the instance's values are read last and win. The entry is kept by address, so the documents
    // must stay in place until ReadFields is done.
    assignments.push_back({component, &entry, &fileRoot});
}

// Matches only components that some file has written, because just those have a key.
Ref<Component> HierarchyBuilder::FindComponent(const GameObject& object, std::string_view key) const {
    for (const auto& component : object.Components()) {
        if (const auto entry = keys.find(component.get()); entry != keys.end() && entry->second == key) {
            return *component;
        }
    }
    return {};
}

void HierarchyBuilder::ReadFields(bool checkRequired) {
    // Components taken away with "remove" have to go first, as everything below dereferences the
    // component.
    std::erase_if(assignments, [](const Assignment& assignment) { return !assignment.component; });
    InheritLayers(*root);
    for (const Assignment& assignment : assignments) {
        Read(assignment);
    }
    // From the back, to blame the outermost file: it had the last chance to set the field.
    for (auto last = assignments.rbegin(); checkRequired && last != assignments.rend(); ++last) {
        const Component& component = *last->component;
        // Checked only after all assignments are read, since a field that the prefab leaves out
        // may be given by an instance.
        detail::CheckRequired(*last->node, component.Type()->fields().FindUnset(dynamic_cast<const void*>(&component)));
    }
    // Comes last, so a hierarchy that failed to read or lacks a required field is not finished.
    LifeCycle::FinishBuilding(root->GetTransform());
}

void HierarchyBuilder::Read(const Assignment& assignment) const {
    Component& component = *assignment.component;
    // One scope per assignment: relative paths start at the component's own object, '/' and '~' at
    // the root of the file that wrote this entry.
    const PathScope scope(*this, component.GetTransform(), *assignment.fileRoot);
    for (const ContentNode& entry : assignment.node->Entries()) {
        // Belongs to the component itself, so it is taken out before the type's field list would
        // refuse it as unknown.
        if (entry.Key() == "enabled") {
            component.SetEnabled(entry.As<bool>());
        } else {
            component.Type()->fields().ReadEntry(dynamic_cast<void*>(&component), entry, scope);
        }
    }
}

// Works from parent to child: a child first takes its parent's layer, then its own if one was
// given. With 3 on the root, none on its child and 5 on the grandchild, they get 3, 3 and 5.
void HierarchyBuilder::InheritLayers(GameObject& object) const {
    if (const auto given = layers.find(&object); given != layers.end()) {
        object.SetLayer(given->second);
    }
    for (const Transform* child : object.GetTransform().Children()) {
        child->GetGameObject().SetLayer(object.Layer());
        InheritLayers(child->GetGameObject());
    }
}

} // namespace sitework::engine
