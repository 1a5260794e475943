/// The stream through which loose material leaves a machine: a bucket that dumps, a body that tips, a spreader. Each
/// carrier particle that lands hands material to what it hits and takes the same amount from the bound source.
#pragma once

namespace sitework {

class IMaterialContainer;

class IPourStream {
public:
    virtual ~IPourStream() = default;

    /// The container that the stream takes its material from.
    virtual void Bind(IMaterialContainer& source) = 0;
    virtual void SetPouring(bool on) = 0;
    /// Carrier particles a second while pouring.
    virtual void SetEmissionRate(float perSecond) = 0;
    /// Machine states in which the stream works.
    virtual int GetStateMask() const = 0;
};

} // namespace sitework
