/// The developers' tool that sets a cargo piece down where they click: armed with a cargo type, the next click on
/// the ground (in builds with the debug menu) makes a piece of that type there. Armed without one, the click only
/// takes the point, for the developer menu's cargo page to make pieces at. It runs only while it is armed.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/event.h"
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

    /// The one in the game scene; none outside the game.
    static Ref<CargoPointPick> Current();

    /// The next click makes a piece of `cargoName`; with an empty name it only takes the point. Either way the
    /// point taken starts at the world's origin.
    void StartPointPick(std::string cargoName);
    /// Where the last click took the ground; the origin while the pick waits, or when the click met nothing.
    const Vector3& GetPickedPoint() const { return pickedPoint; }
    /// Raised once the click was taken.
    Event<>& PointPicked() { return pointPicked; }
    bool IsPicking() const { return pickMode; }
    /// The ground under the screen point (pixels), lifted a little; none when the ray meets nothing.
    std::optional<Vector3> PickPoint(Vector2 screenPoint) const;
    /// Makes the armed piece at the ground under the screen point and disarms; gives the new piece's id, or empty.
    std::string PlaceAt(Vector2 screenPoint);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    bool pickMode = false;
    std::string pickedType;
    Vector3 pickedPoint;
    Event<> pointPicked;
};

} // namespace sitework
