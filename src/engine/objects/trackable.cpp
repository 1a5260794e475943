// Identity that can be checked after death: the basis of `Ref` and of weak delegates.
#include "engine_api/objects/trackable.h"

#include "engine_api/objects/ref.h"

namespace sitework {

std::uint32_t detail::trackableGenerations[kMaxTrackables];

namespace {

// Plain arrays that are never destroyed or reset: a static may be a trackable, and a reference left over from an
// earlier run of the engine must stay dead.
std::uint32_t freeSlots[detail::kMaxTrackables];
std::uint32_t freeSlotCount = 0;
std::uint32_t firstUnusedSlot = 1;

} // namespace

Trackable::Trackable() {
    if (freeSlotCount == 0 && firstUnusedSlot == detail::kMaxTrackables) {
        throw std::length_error("too many objects");
    }
    const std::uint32_t slot = freeSlotCount > 0 ? freeSlots[--freeSlotCount] : firstUnusedSlot++;
    trackingId = {slot, detail::trackableGenerations[slot]};
}

void Trackable::Expire() {
    if (trackingId.IsAlive()) {
        ++detail::trackableGenerations[trackingId.index];
        freeSlots[freeSlotCount++] = trackingId.index;
    }
}

void detail::ThrowDeadReference(bool wasSet) {
    throw DeadReferenceError(wasSet ? "use of an object that has been destroyed"
                                    : "use of a reference that is not set");
}

} // namespace sitework
