/// What a machine asks of a coupling point: a host's hitch or an implement's drawbar.
#pragma once

#include "engine_api/objects/ref.h"

namespace sitework {

class Machine;
class Transform;

class ICouplingPoint {
public:
    virtual ~ICouplingPoint() = default;

    virtual Ref<Machine> OwnerMachine() const = 0;
    virtual Transform& PointTransform() const = 0;
    /// Metres from the face of the owner's bounds box to the point, along z.
    virtual float Inset() const = 0;
    /// Lets the partner go; `force` skips the point's checks. False when it refused.
    virtual bool Decouple(bool force) = 0;
    /// The implement on this point has deployed its supports.
    virtual void OnImplementSupportsDeployed() = 0;
};

} // namespace sitework
