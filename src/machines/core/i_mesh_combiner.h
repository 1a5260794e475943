/// Merges an idle machine's meshes into few, and splits them again when it comes into play.
#pragma once

namespace sitework {

class IMeshCombiner {
public:
    virtual ~IMeshCombiner() = default;

    virtual void Split() = 0;
    virtual void StartCombine() = 0;
    virtual void RecalculateBounds() = 0;
};

} // namespace sitework
