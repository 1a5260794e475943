/// The scene marker at a location's entrance: it shows a notice over the gate and plays the location's short
/// presentation when activated. The locations reach it by this interface.
#pragma once

#include "engine_api/objects/delegate.h"

#include <string>

namespace sitework {

class IGateMarker {
public:
    /// The name of the text that the marker shows; empty for none.
    virtual void SetTextKey(const std::string& key) = 0;
    virtual void SetNoticeStyle(bool notice) = 0;
    /// Plays the presentation; `onDone` is called when it ends.
    virtual void Activate(Action onDone) = 0;

protected:
    ~IGateMarker() = default;
};

} // namespace sitework
