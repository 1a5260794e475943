/// What game objects and components have in common: they live in a scene and end by `Destroy`.
#pragma once

#include "engine_api/objects/ref.h"

#include <string>

namespace sitework {

class Object : public Trackable {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Rises in order of creation, the same in every run: the key to sort or break ties by.
    int InstanceId() const { return instanceId; }

    /// Where the object is, for messages: "Truck/Cab/Door" or "Truck/Cab/Door:Hinge".
    virtual std::string Describe() const = 0;

protected:
    Object();

private:
    int instanceId;
};

/// Destroys a game object with all below it, or one component, at the end of the frame. A dead `Ref` is ignored.
void Destroy(Ref<Object> object);

/// The same after `seconds` of scaled time.
void Destroy(Ref<Object> object, float seconds);

/// Destroys at once. The memory stays until the frame ends, so an object may do this to itself.
void DestroyImmediate(Ref<Object> object);

} // namespace sitework
