/// The place in an asset where the renderer keeps its counterpart on the graphics device.
#pragma once

#include <memory>

namespace sitework {

/// Empty until the asset is first drawn. Copying the asset leaves the counterpart behind.
class GpuCopy {
public:
    struct Resource {
        virtual ~Resource() = default;
    };

    GpuCopy() = default;
    GpuCopy(const GpuCopy&) {}
    GpuCopy& operator=(const GpuCopy&) {
        Drop();
        return *this;
    }

    /// The counterpart on the device numbered `device`, made from `arguments` if there is none.
    template <class T, class... Arguments>
    T& On(int device, Arguments&&... arguments) {
        if (!resource || owner != device) {
            resource = std::make_unique<T>(std::forward<Arguments>(arguments)...);
            owner = device;
        }
        return static_cast<T&>(*resource);
    }

    /// The counterpart on the device numbered `device`, or none while it has not been made there.
    template <class T>
    T* Find(int device) const {
        return resource && owner == device ? static_cast<T*>(resource.get()) : nullptr;
    }

    void Drop() { resource.reset(); }
    /// No device holds a counterpart.
    bool Empty() const { return !resource; }

private:
    std::unique_ptr<Resource> resource;
    int owner = 0;
};

} // namespace sitework
