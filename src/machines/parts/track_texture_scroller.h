/// Moves a track's texture, and optionally turns a sprocket, with the spin of the machine's fastest road wheel, so
/// that the tracks seem to run over their wheels. On a tracked machine the spin is bounded by its drive's speed limit.
#pragma once

#include "engine_api/math/vector2.h"
#include "machines/core/machine_component.h"

#include <vector>

namespace sitework {

class Renderer;
class SimpleTrackedMachine;
class VehicleWheelCollider;

class TrackTextureScroller final : public MachineComponent {
public:
    /// The material property that the offset goes to.
    static constexpr std::string_view kTrackTexture = "mainTexture";

    /// Turns about its local x; optional.
    Ref<Transform> spinPart;
    /// Degrees per second at full spin, on a tracked machine.
    float rotationScale = 150.0f;
    Vector2 scrollDirection{1.0f, 0.0f};
    std::vector<Ref<VehicleWheelCollider>> wheels;
    /// Write the offset's x into a float property, not the texture offset.
    bool useFloatProperty = false;

    void OnInitialize() override;
    void OnMachineUpdate() override;

    Vector2 GetOffset() const { return offset; }
    bool Spins() const { return spins; }

    static void DescribeFields(FieldTable<TrackTextureScroller>& fields);

private:
    float FastestSpin() const;

    Ref<Renderer> trackRenderer;
    Ref<SimpleTrackedMachine> trackedDrive;
    Vector2 offset;
    bool spins = false;
};

} // namespace sitework
