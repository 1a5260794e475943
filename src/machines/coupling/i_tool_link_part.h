/// A part of a machine that ties itself to what a coupled tool brings: a hose or a cable that runs to the tool's
/// couplings while it is on. The coupler's `firstLink` and `secondLink` take such parts; the game's couplers have none
/// yet.
#pragma once

#include "engine_api/objects/ref.h"

namespace sitework {

class GameObject;

class IToolLinkPart {
public:
    virtual ~IToolLinkPart() = default;

    /// The objects on the tool to tie to, none when the tool goes; the part works only while `on`.
    virtual void SetToolLinks(Ref<GameObject> first, Ref<GameObject> second, bool on) = 0;
};

} // namespace sitework
