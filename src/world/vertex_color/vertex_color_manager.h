/// A stack of vertex-colour layers over a set of colourable objects: it recomposes the objects' colours from the
/// enabled layers, writes its composite layer into their colours or tangents, and fades them towards another
/// manager's. A preset keeps a stack with the objects it names and makes a manager of it.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"
#include "engine_api/resources/asset.h"
#include "world/vertex_paint/color_variant.h"

#include <optional>
#include <string>
#include <vector>

namespace sitework {

class GameObject;
class VertexColorObject;

/// An object with a copy of its vertex positions.
struct VertexSnapshot {
    Ref<VertexColorObject> object;
    std::vector<Vector3> vertices;
};

class VertexColorManager final : public Behaviour {
public:
    static void DescribeFields(FieldTable<VertexColorManager>& fields);

    bool autoApply = true;

    ColorVariantStack& GetLayerStack() { return layerStack; }
    void SetLayerStack(ColorVariantStack stack) { layerStack = std::move(stack); }
    /// The live registered objects; gone ones leave the list.
    std::vector<Ref<VertexColorObject>> GetObjects();
    const std::vector<VertexSnapshot>& GetSnapshots() const { return snapshots; }
    void AddSnapshot(VertexSnapshot snapshot) { snapshots.push_back(std::move(snapshot)); }
    static ColorVariantSet NewLayer() { return {}; }
    /// Once each; an object without a mesh is refused with an error.
    void Register(const Ref<VertexColorObject>& object);
    void Unregister(const Ref<VertexColorObject>& object);
    /// The enabled layers flattened into one, made on first use.
    const ColorVariantSet& GetCompositeLayer();
    /// The composite layer's colours, straight into the objects it lists.
    void ApplyLayer();
    void Recompose();
    void RecomposeObjects(const std::vector<Ref<VertexColorObject>>& list);
    void RecomposeObject(const Ref<VertexColorObject>& object);
    /// The composite layer's colours as the tangents of every colourable object below the registered ones.
    void ApplyTangentLayer();
    /// Fades every object that both managers have from this composite layer's colours to the other's.
    Routine FadeBetweenLayers(Ref<VertexColorManager> other, float duration);

private:
    void RecomposeList(const std::vector<Ref<VertexColorObject>>& list, const VertexColorObject* always);
    std::vector<Color> CompositeColorsOf(VertexColorObject& object);

    std::vector<Ref<VertexColorObject>> objects;
    ColorVariantStack layerStack;
    std::optional<ColorVariantSet> compositeLayer;
    std::vector<VertexSnapshot> snapshots;
};

/// A stored stack of layers, the objects that it colours and snapshots of their vertices. The base lists and resolves
/// no object: a concrete preset says how its stored references find the objects of a scene.
class VertexColorPreset : public Asset {
public:
    ColorVariantStack layerStack;
    std::vector<VertexSnapshot> storedSnapshots;

    virtual std::vector<Ref<VertexColorObject>> GetObjects() const { return {}; }
    /// The scene's object for a stored reference.
    virtual Ref<VertexColorObject> ResolveObject(const Ref<VertexColorObject>& /*reference*/) const { return {}; }

    /// A new object of the name with a manager of a copy of this stack over the objects it names.
    Ref<VertexColorManager> CreateManager(const std::string& name, bool withSnapshots) const;
};

/// On the object a preset made its manager on: which preset, and which manager.
class VertexColorPresetLink final : public Behaviour {
public:
    static void DescribeFields(FieldTable<VertexColorPresetLink>& fields);

    const VertexColorPreset* preset = nullptr;
    Ref<VertexColorManager> manager;
};

} // namespace sitework
