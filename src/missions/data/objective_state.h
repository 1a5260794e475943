/// The saved progress of one objective, inside the saved mission; the objective restores itself from it.
/// Objective types that keep more derive one of the three list records below.
#pragma once

#include "data/serializer/serializer_fwd.h"
#include "missions/objectives/objective_result.h"
#include "missions/objectives/objective_run_state.h"

#include <memory>
#include <string>
#include <string_view>

namespace sitework {

class ObjectiveState {
public:
    ObjectiveState() = default;
    ObjectiveState(const ObjectiveState&) = default;
    ObjectiveState& operator=(const ObjectiveState&) = default;
    virtual ~ObjectiveState() = default;

    std::string name;
    ObjectiveRunState state = ObjectiveRunState::Idle;
    float completion = 0; // 0 to 1
    ObjectiveResult result = ObjectiveResult::None;
    bool childrenStarted = false;
    float activeTime = 0; // seconds

    /// Gated on the save's version. A derived record reads the base first, then its own field.
    virtual void Read(BinaryReader& reader);
    virtual void Write(BinaryWriter& writer) const;
};

/// The name the record's class is saved under; a class nobody registered fails with a `FormatError`.
std::string_view ObjectiveStateClassName(const ObjectiveState& record);
/// A default record of the named class; an unknown name fails with a `FormatError`, since a saved state has no
/// length by which a reader could pass over it.
std::shared_ptr<ObjectiveState> CreateObjectiveState(std::string_view className);

} // namespace sitework
