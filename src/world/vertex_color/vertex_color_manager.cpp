// A stack of vertex-colour layers over a set of colourable objects.
#include "world/vertex_color/vertex_color_manager.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "world/vertex_color/vertex_color_bake.h"
#include "world/vertex_color/vertex_color_object.h"
#include "world/vertex_paint/vertex_color_tools.h"

#include <algorithm>
#include <unordered_set>

namespace sitework {

// Blends a stack of colour layers and puts the result on the registered objects, as vertex colours
// or as tangents. One path flattens a copy of the stack once, keeps the result, and feeds
// ApplyLayer, ApplyTangentLayer and the fades. The other path, the Recompose methods, blends the
// live layers afresh in work buffers that sit on the objects, and does not touch the kept result.
// A preset builds a ready manager by resolving its stored objects, registering them and handing
// over a copy of its layers.
void VertexColorManager::DescribeFields(FieldTable<VertexColorManager>& fields) {
    fields.Add("autoApply", &VertexColorManager::autoApply);
}
SITEWORK_COMPONENT(VertexColorManager);

// Drops objects that no longer exist, then returns a copy, so callers can register or unregister
// while they walk the list.
std::vector<Ref<VertexColorObject>> VertexColorManager::GetObjects() {
    std::erase_if(objects, [](const Ref<VertexColorObject>& object) { return !object; });
    return objects;
}

void VertexColorManager::Register(const Ref<VertexColorObject>& object) {
    if (!object || std::ranges::find(objects, object) != objects.end()) {
        return;
    }
    // The mesh is checked before anything is stored, so `objects` and `snapshots` gain their
    // entries together or not at all. The snapshot holds the vertices as they are at this moment.
    if (!object->GetMesh()) {
        Log::Error(*this, "{} has no mesh to colour", object->GetGameObject().Name());
        return;
    }
    objects.push_back(object);
    snapshots.push_back({object, object->GetVertices()});
}

// Removes every snapshot of the object along with it, so registering it again takes a fresh one
// from its current vertices.
void VertexColorManager::Unregister(const Ref<VertexColorObject>& object) {
    std::erase(objects, object);
    std::erase_if(snapshots, [&object](const VertexSnapshot& snapshot) { return snapshot.object == object; });
}

// The flattened layer is built on the first call and reused while `compositeLayer` is set, so a
// change to the stack shows here only after that has been reset. Flattening works on a clone to
// keep the separate layers intact, and `front` needs it to leave at least one layer.
const ColorVariantSet& VertexColorManager::GetCompositeLayer() {
    if (!compositeLayer) {
        ColorVariantStack flat = layerStack.Clone();
        flat.Flatten();
        compositeLayer = std::move(flat.layers.front());
    }
    return *compositeLayer;
}

// Goes by the entries of the composite, not by the registered objects: a registered object without
// an entry keeps its colours.
void VertexColorManager::ApplyLayer() {
    for (const ColorVariantEntry& entry : GetCompositeLayer().entries) {
        if (entry.target) {
            entry.target->SetColors(entry.colors);
        }
    }
}

void VertexColorManager::Recompose() {
    RecomposeList(GetObjects(), nullptr);
}

void VertexColorManager::RecomposeObjects(const std::vector<Ref<VertexColorObject>>& list) {
    RecomposeList(list, nullptr);
}

// Passing the object as `always` affects only the clearing of its work buffers. If no enabled
// layer has an entry for it, its colours stay as they are.
void VertexColorManager::RecomposeObject(const Ref<VertexColorObject>& object) {
    RecomposeList({object}, object.Get());
}

// Works in three passes: reset the buffers, blend the enabled layers in stack order, then write
// out and clear. An object should stand in the list only once, because each further mention would
// blend every layer into it again.
void VertexColorManager::RecomposeList(const std::vector<Ref<VertexColorObject>>& list,
                                       const VertexColorObject* always) {
    for (const Ref<VertexColorObject>& object : list) {
        if (object) {
            object->workColors.clear();
            object->workWeights.clear();
            object->working = false;
        }
    }
    for (ColorVariantSet& layer : layerStack.layers) {
        if (!layer.enabled) {
            continue;
        }
        for (const Ref<VertexColorObject>& object : list) {
            const ColorVariantEntry* entry = object ? layer.FindEntry(object.Get()) : nullptr;
            if (!entry) {
                continue;
            }
            // The first enabled layer with an entry sets the buffer size and starts it from clear
            // with zero weight. `working` also marks which objects have something to write in the
            // last pass.
            if (!object->working) {
                object->workColors.assign(entry->colors.size(), Color::Clear());
                object->workWeights.assign(entry->colors.size(), 0.0f);
                object->working = true;
            }
            VertexColorTools::BlendVertexColors(object->workColors, object->workWeights, entry->colors, entry->weights,
                                                layer.blendMode, layer.writeRed, layer.writeGreen, layer.opacity,
                                                layer.writeBlue, layer.writeAlpha);
        }
    }
    for (const Ref<VertexColorObject>& object : list) {
        if (object && (object->working || object.Get() == always)) {
            if (object->working) {
                object->SetColors(object->workColors);
            }
            object->workColors.clear();
            object->workWeights.clear();
            object->working = false;
        }
    }
}

void VertexColorManager::ApplyTangentLayer() {
    const ColorVariantSet& composite = GetCompositeLayer();
    std::unordered_set<const VertexColorObject*> done;
    for (const Ref<VertexColorObject>& registered : GetObjects()) {
        for (const Ref<VertexColorObject>& object :
             registered->GetGameObject().GetComponentsInChildren<VertexColorObject>()) {
            // A registered object can also sit below another registered one. The set makes sure
            // that each is handled once.
            if (!done.insert(object.Get()).second) {
                continue;
            }
            const auto entry = std::ranges::find_if(
                composite.entries, [&object](const ColorVariantEntry& e) { return e.target == object; });
            if (entry != composite.entries.end()) {
                object->SetTangents(entry->colors);
            }
        }
    }
}

std::vector<Color> VertexColorManager::CompositeColorsOf(VertexColorObject& object) {
    const ColorVariantSet& composite = GetCompositeLayer();
    const auto entry = std::ranges::find_if(
        composite.entries, [&object](const ColorVariantEntry& e) { return e.target.Get() == &object; });
    if (entry != composite.entries.end()) {
        return entry->colors;
    }
    // An object that the composite does not know counts as clear, with one entry for each colour
    // it has now, so a fade has something to start from or end at.
    return std::vector<Color>(object.GetColors().size(), Color::Clear());
}

Routine VertexColorManager::FadeBetweenLayers(Ref<VertexColorManager> other, float duration) {
    if (!other) {
        co_return;
    }
    std::vector<StepSequence<std::monostate>> fades;
    const std::vector<Ref<VertexColorObject>> theirs = other->GetObjects();
    // Only objects that both managers hold and that have a mesh are faded. Each fade keeps its own
    // copies of the start and end colours, so later changes to either stack do not reach it.
    for (const Ref<VertexColorObject>& object : GetObjects()) {
        if (std::ranges::find(theirs, object) == theirs.end() || !object->GetMesh()) {
            continue;
        }
        fades.push_back(VertexColorBake::ColorFadeRoutine(object, CompositeColorsOf(*object),
                                                          other->CompositeColorsOf(*object), duration));
    }
    for (;;) {
        bool running = false;
        for (StepSequence<std::monostate>& fade : fades) {
            // MoveNext must stand on the left of `||`. The other way round, the first running fade
            // would keep the rest from being advanced in that frame.
            running = fade.MoveNext() || running;
        }
        if (!running) {
            break;
        }
        // One step per frame matches ColorFadeRoutine, which adds the frame time on each step.
        co_await NextFrame();
    }
}

Ref<VertexColorManager> VertexColorPreset::CreateManager(const std::string& name, bool withSnapshots) const {
    GameObject& holder = GameObject::Create(name);
    VertexColorManager& manager = holder.AddComponent<VertexColorManager>();
    ColorVariantStack stack = layerStack.Clone();
    std::vector<Ref<VertexColorObject>> list = GetObjects();
    for (ColorVariantSet& layer : stack.layers) {
        for (ColorVariantEntry& entry : layer.entries) {
            // An entry whose target cannot be resolved stays in the stack with its old target.
            // Resolved objects that only a layer names join the list, so that they are registered
            // too.
            if (const Ref<VertexColorObject> resolved = ResolveObject(entry.target)) {
                entry.target = resolved;
                if (std::ranges::find(list, resolved) == list.end()) {
                    list.push_back(resolved);
                }
            }
        }
    }
    VertexColorPresetLink& link = holder.AddComponent<VertexColorPresetLink>();
    link.preset = this;
    link.manager = &manager;
    for (const Ref<VertexColorObject>& object : list) {
        manager.Register(object);
    }
    // Register has already taken snapshots of the present vertices by now, and the stored ones are
    // added after them.
    if (withSnapshots) {
        for (const VertexSnapshot& stored : storedSnapshots) {
            if (const Ref<VertexColorObject> resolved = ResolveObject(stored.object)) {
                manager.AddSnapshot({resolved, stored.vertices});
            }
        }
    }
    // The stack goes in last, once its targets point to the resolved objects. It is a clone, so
    // the preset's own layers keep their targets.
    manager.SetLayerStack(std::move(stack));
    return &manager;
}

void VertexColorPresetLink::DescribeFields(FieldTable<VertexColorPresetLink>& /*fields*/) {}
SITEWORK_COMPONENT(VertexColorPresetLink);

} // namespace sitework
