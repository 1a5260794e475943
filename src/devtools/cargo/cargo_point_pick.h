/// The developers' tool that sets a cargo piece down where they click: armed with a cargo type, the next click on
/// the ground (in builds with the debug menu) makes a piece of that type there.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "foundation/core/managed_behaviour.h"

#include <optional>
#include <string>

namespace sitework {

class CargoPointPick final : public ManagedBehaviour {
public:
    /// Metres from the camera that a click reaches.
    static constexpr float kPickDistance = 100.0f;
    /// Metres above the hit point that the piece is made at, so that it settles onto the ground.
    static constexpr float kPickLift = 0.1f;

    static void DescribeFields(FieldTable<CargoPointPick>& fields);

    /// The next click makes a piece of `cargoName`.
    void StartPointPick(std::string cargoName);
    bool IsPicking() const { return pickMode; }
    /// The ground under the screen point (pixels), lifted a little; none when the ray meets nothing.
    std::optional<Vector3> PickPoint(Vector2 screenPoint) const;
    /// Makes the armed piece at the ground under the screen point and disarms; gives the new piece's id, or empty.
    std::string PlaceAt(Vector2 screenPoint);

protected:
    void Update() override;

private:
    bool pickMode = false;
    std::string pickedType;
    Vector3 pickedPoint;
};

} // namespace sitework
