/// The pool of the markers that float over the world: one marker at a time for each thing that asks, made when
/// first needed and never destroyed, handed back when it has faded.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <utility>
#include <vector>

namespace sitework {

class IMaterialContainer;
class Machine;
class Transform;
class WorldMarkerWidget;

class WorldMarkerLayer : public ManagedBehaviour {
public:
    /// Parent of the markers made; this object when unset.
    Ref<Transform> parent;
    Ref<WorldMarkerWidget> markerPrefab;

    static void DescribeFields(FieldTable<WorldMarkerLayer>& fields);

    /// The source's marker, refreshed when it has one already.
    Ref<WorldMarkerWidget> ShowProgressMarker(IMaterialContainer& source, Transform& at);
    Ref<WorldMarkerWidget> ShowMachineMarker(Machine& machine, Transform& at);
    void HideMachineMarker(const Machine& machine);
    /// The marker goes back to the pool, whatever it stood for: a faded one, or one whose thing has gone.
    void HideMarker(const WorldMarkerWidget& marker);

    std::size_t ShownCount() const { return progressMarkers.size() + machineMarkers.size(); }
    std::size_t FreeCount() const { return freeMarkers.size(); }

protected:
    void Awake() override;

private:
    Ref<WorldMarkerWidget> Take();
    void Give(const Ref<WorldMarkerWidget>& marker);

    std::vector<Ref<WorldMarkerWidget>> freeMarkers;
    // Few at a time, and their order reaches nothing that is saved.
    std::vector<std::pair<const IMaterialContainer*, Ref<WorldMarkerWidget>>> progressMarkers;
    std::vector<std::pair<Ref<Machine>, Ref<WorldMarkerWidget>>> machineMarkers;
};

} // namespace sitework
