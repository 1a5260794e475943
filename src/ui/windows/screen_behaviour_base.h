/// A behaviour that a menu screen lets take part in its life: three hooks, each doing nothing unless a screen's own
/// behaviour fills it in. The career menu calls the first one whenever it fills a window.
#pragma once

#include "foundation/core/managed_behaviour.h"

namespace sitework {

class ScreenBehaviourBase : public ManagedBehaviour {
public:
    /// Before the screen fills its content.
    virtual void OnScreenRefresh() {}
    /// After the screen has opened.
    virtual void OnScreenOpened() {}
    /// Before the screen closes.
    virtual void OnScreenClosed() {}
};

} // namespace sitework
