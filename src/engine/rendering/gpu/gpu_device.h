/// The graphics device as the renderer sees it: whether there is one, and which one it is.
#pragma once

#include "engine_api/time/thread_clock.h"

#include <string_view>

namespace sitework::engine {

class GpuDevice {
public:
    /// 0 while there is no context. Each context that the renderer takes up gets a new number, so that what was
    /// made on an earlier one is made again.
    static int Current();
    /// Makes sure that there is a context, off screen if no window is open, and sets the state that never changes.
    /// Throws `WindowError`.
    static void Require();
    /// The renderer stops using the context; what is still held on it is left to the context's end.
    static void Forget();

    /// How many samples a multisampled target may have on this device.
    static int MaxSamples();
    /// Whether the current context's driver offers the extension of that name (false without a context).
    static bool Offers(std::string_view extension);

    /// Counted by the renderer as it talks to the device, for the frame's figures: each call that changes what the
    /// device holds, and each call that sends it data.
    static inline int stateChanges = 0;
    static inline int uploads = 0;
    static void CountChange(int count = 1) { stateChanges += count; }
    static void CountUpload() { ++uploads; }

    /// Processor time that the main thread spent inside the device's draw calls, added up only while `timeDraws` is
    /// set: a measure sets it, as each draw then reads the thread's clock twice. On a software device this is the
    /// device's own vertex work, which a graphics card takes off the processor.
    static inline bool timeDraws = false;
    static inline double drawSeconds = 0;
};

/// Adds the processor time of its scope, one draw call, to `GpuDevice::drawSeconds` while draws are timed.
class DrawTime {
public:
    DrawTime() : timed(GpuDevice::timeDraws), start(timed ? ThreadProcessorSeconds() : 0) {}
    ~DrawTime() {
        if (timed) {
            GpuDevice::drawSeconds += ThreadProcessorSeconds() - start;
        }
    }
    DrawTime(const DrawTime&) = delete;
    DrawTime& operator=(const DrawTime&) = delete;

private:
    bool timed;
    double start;
};

} // namespace sitework::engine
