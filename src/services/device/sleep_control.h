/// Keeps the display awake while the game runs, or hands its sleep back to the desktop.
#pragma once

#include "engine_api/objects/behaviour.h"

namespace sitework {

class SleepControl final : public Behaviour {
public:
    /// Never sleep when on; the desktop's own setting when off.
    static void SetNeverSleep(bool on);

private:
    void Start() override;
};

} // namespace sitework
