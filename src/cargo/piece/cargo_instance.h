/// The cargo manager's entry for one piece, for as long as the piece exists: its saved state, who holds it and the
/// locations it stands in. Its scene object comes and goes with the distance to the player.
#pragma once

#include "cargo/save/cargo_record.h"
#include "engine_api/objects/ref.h"
#include "engine_api/objects/trackable.h"
#include "machines/core/i_located_cargo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

class CargoComponent;

class CargoInstance final : public Trackable, public ILocatedCargo {
public:
    explicit CargoInstance(CargoRecord record) : record(std::move(record)) {}

    /// Replaced by a fresh snapshot when the object goes away or the game is saved.
    CargoRecord record;
    /// Set while the piece is live.
    Ref<CargoComponent> component;

    bool IsLive() const { return record.live && component; }
    const std::string& GetId() const { return record.id; }
    const std::string& GetName() const { return record.name; }

    Vector3 GetPosition() const override;
    Quaternion GetRotation() const;
    /// The live object's grab point; else the record's position.
    Vector3 GetGrabPoint() const;
    /// Live, the object moves (and leaves a holder with `leaveReceiver`); else the record does. Then the location
    /// membership is refreshed.
    void SetPose(bool leaveReceiver, const Vector3& position, const Quaternion& rotation);

    /// Onto a free cargo slot of the first listed location that has one; false when none has.
    bool ReturnToKnownLocation();
    /// Onto a free spawn spot of the stage's yard, or of its alternate place; false for stage 0 or no spot.
    bool ReturnToStageLocation(std::int32_t stage);

    bool IsHooked() const { return hooked; }
    bool IsAttached() const { return attached; }
    bool IsSecured() const { return secured; }
    bool IsLoaded() const { return loaded; }
    /// Nothing holds it: not hooked, attached or loaded.
    bool IsLoose() const { return !hooked && !attached && !loaded; }
    bool IsHeld() const { return hooked || attached || secured || loaded; }
    void SetHooked(bool value) { hooked = value; }
    void SetAttached(bool value) { attached = value; }
    void SetLoaded(bool value) { loaded = value; }
    /// Live, the straps show first.
    void SetSecured(bool value);

    // ILocatedCargo.
    bool HasLocation(const std::string& name) const override;
    void AddLocation(const std::string& name) override;
    void RemoveLocation(const std::string& name) override;
    bool HasAnyLocation() const { return !locations.empty(); }
    const std::vector<std::string>& GetLocations() const { return locations; }
    Ref<CargoComponent> GetComponent() const override { return component; }

private:
    bool hooked = false;
    bool attached = false;
    bool secured = false;
    bool loaded = false;
    std::vector<std::string> locations;
};

} // namespace sitework
