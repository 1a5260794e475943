/// Identity that can be checked after death: the basis of `Ref` and of weak delegates.
#pragma once

#include <cstdint>

namespace sitework {

namespace detail {
inline constexpr std::uint32_t kMaxTrackables = 1u << 20;

/// The current generation of each slot. A flat array, so that checking a reference is one load and one compare.
extern std::uint32_t trackableGenerations[kMaxTrackables];
} // namespace detail

/// A slot and the generation that it had when its tenant moved in. The default names nothing: slot 0 is never let.
struct TrackingId {
    std::uint32_t index = 0;
    std::uint32_t generation = 1;

    bool IsAlive() const { return detail::trackableGenerations[index] == generation; }
    bool IsSet() const { return index != 0; }
    bool operator==(const TrackingId&) const = default;
};

/// Base of whatever a `Ref` or a delegate may point at. A copy is another object. Main thread only.
class Trackable {
public:
    Trackable();
    Trackable(const Trackable&) : Trackable() {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() { Expire(); }

    TrackingId GetTrackingId() const { return trackingId; }

protected:
    /// Makes every reference to this object false, ahead of its destructor.
    void Expire();

private:
    TrackingId trackingId;
};

} // namespace sitework
