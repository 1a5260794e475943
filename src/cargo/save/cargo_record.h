/// The saved state of one cargo piece: its type, id and pose, the loose material it carries, the pieces in its own
/// rack and its binding to a mission. For a piece without a scene object it is the whole state.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

class BinaryReader;
class BinaryWriter;

struct CargoRecord {
    /// The component kind of a piece that carries a rack of its own; only such a record has children.
    static constexpr std::int32_t kRackKind = 1;
    /// Racks inside racks deeper than this are refused when read: a file cannot nest without end.
    static constexpr int kMaxNesting = 4;

    std::string name;
    std::string id;
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    /// The tank's fill, 0 to 1; 0 for a piece without a tank.
    float materialAmount = 0.0f;
    std::int32_t kind = 0;
    /// The pieces in the own rack, in rack order.
    std::vector<CargoRecord> children;
    /// The own rack's fastening was on.
    bool bedActive = false;
    bool missionBound = false;
    std::string missionTag;
    std::string stepId;
    /// The piece has a scene object now; never stored.
    bool live = false;

    static CargoRecord Create() { return CargoRecord(); }

    void BindToMission(std::string tag, std::string step);

    void Write(BinaryWriter& writer) const;
    /// The material amount is read only from saves newer than 1.0. Throws a `FormatError` on a rack nested too deep.
    void Read(BinaryReader& reader);

private:
    void ReadNested(BinaryReader& reader, int depth);
};

} // namespace sitework
