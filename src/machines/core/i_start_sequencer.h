/// The part that plays a machine's start-up sequence, and its one-shot event sound.
#pragma once

#include "engine_api/coroutines/routine.h"

namespace sitework {

class IStartSequencer {
public:
    virtual ~IStartSequencer() = default;

    /// Ends when the machine has started.
    virtual Routine PlayStartSequence() = 0;
    virtual void PlayEventSound() = 0;
};

} // namespace sitework
