/// What a machine part that makes sound owns in place of audio sources: it writes its three live values and raises
/// its events during its tick and then calls `Update`, which routes them through the mappings to the machine's sound
/// components.
///
///     link.input1 = boomSpeed;
///     link.isActive = operated;
///     if (hitEndStop) link.RaiseEvents(1);
///     link.Update();
///
/// Content gives a part's link as a value of the part's own field (`soundLink:` or `sound:`), of `type:
/// MachineSoundLink`, whose mappings name the sound components that it feeds; a part whose content leaves it out keeps
/// an empty link and stays silent.
#pragma once

#include "audio/machine/sound_mapping.h"
#include "engine_api/math/vector3.h"
#include "engine_api/resources/field_codec.h"

#include <vector>

namespace sitework {

class MachineSoundLink final : public ContentVariant {
public:
    /// ORs the bits into the events of this tick.
    void RaiseEvents(std::uint8_t bits) { pendingEvents |= bits; }
    /// From now on every update sends this position to the targets.
    void SetEventPosition(float x, float y, float z);
    /// One pass over the mappings; clears the active flag and the events.
    void Update();

    std::uint8_t PendingEvents() const { return pendingEvents; }
    bool HasEventPosition() const { return hasEventPosition; }

    std::vector<SoundMapping> mappings;
    float input1 = 0;
    float input2 = 0;
    float input3 = 0;
    /// The part is operated this tick.
    bool isActive = false;
    /// Passed to every continuous target; a loop sound picks its sound set by it.
    std::uint8_t channel = 0;

    static void DescribeFields(FieldTable<MachineSoundLink>& fields);

private:
    /// 0 and numbers outside 1 to 3 select nothing.
    float InputValue(std::int32_t index, float none) const;

    std::uint8_t pendingEvents = 0;
    Vector3 eventPosition;
    bool hasEventPosition = false;
};

} // namespace sitework
