// The pool of the markers that float over the world: one marker at a time for each thing that asks, made when first
// needed and never destroyed, handed back when it has faded.
#include "hud/widgets/world_marker_layer.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "hud/widgets/world_marker_widget.h"
#include "machines/core/machine.h"

#include <algorithm>

namespace sitework {

// parent may stay unset because Awake fills it in, but markerPrefab must be given: Awake and Take
// both use it without a check.
void WorldMarkerLayer::DescribeFields(FieldTable<WorldMarkerLayer>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("parent", &WorldMarkerLayer::parent);
    fields.Require("markerPrefab", &WorldMarkerLayer::markerPrefab);
}
SITEWORK_COMPONENT(WorldMarkerLayer);

// The prefab serves as a template, so it is switched off here; a marker is switched on when it is
// bound.
void WorldMarkerLayer::Awake() {
    ManagedBehaviour::Awake();
    markerPrefab->GetGameObject().SetActive(false);
    if (!parent) {
        parent = &GetTransform();
    }
}

// The marker returned is in neither list of shown markers. The caller must bind it and list it
// under its key, or HideMarker cannot find it and it never returns to the pool.
Ref<WorldMarkerWidget> WorldMarkerLayer::Take() {
    if (freeMarkers.empty()) {
        const Ref<WorldMarkerWidget> made = Instantiate(markerPrefab, parent);
        made->JoinLayer(*this);
        return made;
    }
    const Ref<WorldMarkerWidget> marker = freeMarkers.back();
    freeMarkers.pop_back();
    return marker;
}

// The marker's entry must already be out of its list, or one marker would count as both shown and
// free.
void WorldMarkerLayer::Give(const Ref<WorldMarkerWidget>& marker) {
    marker->Release();
    freeMarkers.push_back(marker);
}

// The container's address is the key and is only compared here. When a marker exists already its
// timer restarts, and `at` is not used.
Ref<WorldMarkerWidget> WorldMarkerLayer::ShowProgressMarker(IMaterialContainer& source, Transform& at) {
    for (const auto& [key, marker] : progressMarkers) {
        if (key == &source) {
            marker->ResetTimer();
            return marker;
        }
    }
    const Ref<WorldMarkerWidget> marker = Take();
    marker->BindProgress(source, at);
    progressMarkers.emplace_back(&source, marker);
    return marker;
}

Ref<WorldMarkerWidget> WorldMarkerLayer::ShowMachineMarker(Machine& machine, Transform& at) {
    for (const auto& [key, marker] : machineMarkers) {
        if (key.Get() == &machine) {
            marker->ResetTimer();
            return marker;
        }
    }
    const Ref<WorldMarkerWidget> marker = Take();
    marker->BindMachine(machine, at);
    machineMarkers.emplace_back(&machine, marker);
    return marker;
}

void WorldMarkerLayer::HideMachineMarker(const Machine& machine) {
    // The key is a Ref, so it is compared by the object it points at.
    const auto found = std::find_if(machineMarkers.begin(), machineMarkers.end(),
                                    [&machine](const auto& entry) { return entry.first.Get() == &machine; });
    if (found != machineMarkers.end()) {
        // Copied before the erase, which invalidates `found`.
        const Ref<WorldMarkerWidget> marker = found->second;
        machineMarkers.erase(found);
        Give(marker);
    }
}

// Markers call this on themselves from OnHidden. One that is in neither list is ignored, so a
// repeated call cannot put the same marker into the pool twice.
void WorldMarkerLayer::HideMarker(const WorldMarkerWidget& marker) {
    const auto isMarker = [&marker](const auto& entry) { return entry.second.Get() == &marker; };
    Ref<WorldMarkerWidget> found;
    if (const auto it = std::find_if(progressMarkers.begin(), progressMarkers.end(), isMarker);
        it != progressMarkers.end()) {
        found = it->second;
        progressMarkers.erase(it);
    } else if (const auto at = std::find_if(machineMarkers.begin(), machineMarkers.end(), isMarker);
               at != machineMarkers.end()) {
        found = at->second;
        machineMarkers.erase(at);
    }
    if (found) {
        Give(found);
    }
}

} // namespace sitework
