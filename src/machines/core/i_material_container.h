/// Anything that holds loose material: a bucket, a tipping body, a tank. Tools pour into it, the HUD shows its fill in
/// the world, and missions and the fleet read what it holds. Volumes are in cubic metres.
#pragma once

#include "machines/core/i_load_container_part.h"

namespace sitework {

class GameObject;

class IMaterialContainer : public ILoadContainerPart {
public:
    /// What is held now.
    virtual double GetVolume() const = 0;
    /// Adds or takes away the difference to `volume`, as far as the container allows.
    virtual void SetVolume(double volume) = 0;
    /// What it holds when full.
    virtual float GetCapacity() const = 0;
    /// 0 when empty, 1 when full.
    virtual float GetFillRatio() const = 0;
    virtual void SetFillRatio(float ratio) = 0;
    /// The smallest share that pouring moves at once: a bucket's cell area, a bed's third of a cell.
    virtual float GetVolumeUnit() const = 0;
    /// The loose material held (2 soil, 4 gravel, 6 sand, ...); 0 when empty.
    virtual int GetLoadState() const = 0;
    /// Whether the HUD marks it in the world while it changes.
    virtual bool ShowsIndicator() const = 0;
    virtual GameObject& GetContainerObject() = 0;
};

} // namespace sitework
