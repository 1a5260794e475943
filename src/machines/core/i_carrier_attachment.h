/// The part by which a machine follows a carrier that it is loaded on.
#pragma once

#include "engine_api/objects/ref.h"

namespace sitework {

class CarrierHandle;

class ICarrierAttachment {
public:
    virtual ~ICarrierAttachment() = default;

    virtual void LinkTo(Ref<CarrierHandle> handle) = 0;
    virtual void Unlink() = 0;
    /// The handle of the carrier it is linked to; unset while it is not.
    virtual Ref<CarrierHandle> LinkedHandle() const = 0;
};

} // namespace sitework
