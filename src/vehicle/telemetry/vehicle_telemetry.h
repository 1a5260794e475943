/// A developer's readout of a vehicle while it drives, as a machine part: every frame it writes the wheels' values,
/// the totals, speeds and accelerations, the engine's and the transmission's state and the fuel used into a text,
/// with a short gear line, and draws each grounded wheel's contact frame, forces and slip as debug lines. The texts
/// are for a display to show. Off, and never ticked, in a build without the developer menu.
#pragma once

#include "engine_api/input/key_code.h"
#include "engine_api/math/vector2.h"
#include "machines/core/machine_component.h"

#include <string>

namespace sitework {

class VehicleController;
struct WheelState;

class VehicleTelemetry final : public MachineComponent {
public:
    /// m/s above which the consumption a distance is shown: 20 km/h.
    static constexpr float kConsumptionSpeed = 5.555556f;

    Vector2 textOrigin{8.0f, 8.0f};
    bool visible = true;
    KeyCode toggleKey = KeyCode::B;
    bool drawContactFrame = true;
    bool drawContactMarker = true;
    bool drawSlip = true;
    bool drawTireForce = true;
    bool drawSlopeHold = false;
    bool logScaleForces = true;
    bool useWheelHitAsIs = false;
    /// Fuel: km/h in a m/s, and kg of fuel in a litre.
    float speedFactor = 3.6f;
    float fuelDensity = 0.745f;
    /// Compression as a share of the travel, and loads in newtons; else metres and kilograms.
    bool compressionAsRatio = true;
    bool loadInNewtons = true;

    VehicleTelemetry();

    static void DescribeFields(FieldTable<VehicleTelemetry>& fields);

    static std::string GearText(int gear);
    static std::string TransmissionModeText(int mode);

    const std::string& GetText() const { return text; }
    const std::string& GetGearText() const { return gearText; }
    int GetLineCount() const { return lineCount; }
    /// Rebuilds both texts from the vehicle as it is now.
    void Rebuild();

    void OnInitialize() override;
    void OnMachineUpdate() override;

private:
    std::string WheelLine(const WheelState& wheel) const;
    void DrawWheelLines(const WheelState& wheel) const;

    VehicleController* vehicle = nullptr;
    std::string text;
    std::string gearText;
    int lineCount = 0;
    int headerNumber = 0;
};

} // namespace sitework
