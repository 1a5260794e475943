/// Keeps the dents of a machine's body in its save: it writes out what the body's `VehicleDamage` shows and lays it
/// on again when the machine is loaded. It also lets the player's collision damage option decide whether blows dent.
#pragma once

#include "engine_api/math/vector3.h"
#include "machines/core/machine_component.h"
#include "machines/save/game_state_record.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace sitework {

class VehicleDamage;

/// The displaced vertices of a body's meshes.
struct DentState final : GameStateRecord {
    /// Enters the save file; never changes.
    static constexpr std::string_view kClassName = "DentState";

    /// One displaced vertex: the mesh's place in the damage's list, the vertex and its offset.
    struct Dent {
        std::int32_t mesh = 0;
        std::int32_t vertex = 0;
        Vector3 offset;
    };
    std::vector<Dent> dents;

    std::string_view ClassName() const override { return kClassName; }
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

class BodyDentPart final : public MachineComponent {
public:
    static void DescribeFields(FieldTable<BodyDentPart>& fields);

    void OnInitialize() override;
    void WriteSaveState() override;
    void ReadSaveState() override;

    Ref<VehicleDamage> damage;
};

} // namespace sitework
