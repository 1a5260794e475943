/// The saved load of a load bed: whether it is strapped, and each piece with its place under the bed and its cells.
#pragma once

#include "cargo/save/cargo_record.h"
#include "engine_api/math/vector3.h"
#include "foundation/math/int_point3.h"
#include "machines/save/game_state_record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

class CargoHolderRecord final : public GameStateRecord {
public:
    static constexpr std::string_view kClassName = "CargoHolderRecord";
    /// A bed holds no more pieces, and a piece no more cells, than this; a file that claims more is damaged.
    static constexpr std::int32_t kMaxPieces = 4096;
    static constexpr std::int32_t kMaxCellsPerPiece = 4096;

    std::string_view ClassName() const override { return kClassName; }
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;

    bool active = false;
    std::vector<std::string> cargoNames;
    std::vector<std::string> ids;
    std::vector<float> materialAmounts;
    std::vector<std::int32_t> kinds;
    std::vector<Vector3> localPositions;
    std::vector<std::vector<IntPoint3>> cellLists;
    /// Parallel to the others: each piece's whole record, so that its mission binding and the pieces in its own
    /// rack come back with it. Saves older than 2.4 have none.
    std::vector<CargoRecord> records;
};

} // namespace sitework
