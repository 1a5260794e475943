// The renderers of one world cell with their world bounds.
#include "world/streaming/culled_renderer_set.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "foundation/io/bytes.h"

#include <fmt/format.h>

namespace sitework {
namespace {

/// More renderers than this in one cell is a damaged file.
constexpr std::uint32_t kMaxPlacements = 10'000;

// Puts the count ahead of the placements, as ReadPlacements expects.
void WritePlacements(BinaryWriter& writer, const std::vector<RendererPlacement>& list) {
    writer.WriteUInt32(static_cast<std::uint32_t>(list.size()));
    for (const RendererPlacement& placement : list) {
        placement.Write(writer);
    }
}

std::vector<RendererPlacement> ReadPlacements(BinaryReader& reader) {
    const std::uint32_t count = reader.ReadUInt32();
    // Checked before the reserve, so that a damaged count cannot ask for a huge allocation. A
    // count of 10,000 still passes; 10,001 throws.
    if (count > kMaxPlacements) {
        throw FormatError(fmt::format("A cell lists {} renderers", count));
    }
    std::vector<RendererPlacement> list;
    list.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        list.push_back(RendererPlacement::Read(reader));
    }
    return list;
}

} // namespace

// RendererPlacement::Read takes the bounds, id and matrix in this same order.
void RendererPlacement::Write(BinaryWriter& writer) const {
    writer.WriteBounds(bounds);
    writer.WriteInt32(id);
    writer.WriteMatrix4x4(matrix);
}

RendererPlacement RendererPlacement::Read(BinaryReader& reader) {
    RendererPlacement placement;
    placement.bounds = reader.ReadBounds();
    placement.id = reader.ReadInt32();
    placement.matrix = reader.ReadMatrix4x4();
    return placement;
}

// Searches scenery before ground, so an id in both lists gives the scenery placement. The pointer
// leads into the set's own vector and may dangle once something is added to that list.
const RendererPlacement* CulledRendererSet::Find(std::int32_t id) const {
    for (const auto* list : {&scenery, &ground}) {
        for (const RendererPlacement& placement : *list) {
            if (placement.id == id) {
                return &placement;
            }
        }
    }
    return nullptr;
}

// The list must be this set's scenery or ground, since emptiness is judged from those two. The
// test has to come before the push_back: the first placement replaces the bounds, so that their
// earlier value does not stretch them. Boxes spanning x 100 to 110 and then 120 to 130 give 100 to
// 130.
void CulledRendererSet::Add(std::vector<RendererPlacement>& list, const RendererPlacement& placement) {
    if (IsEmpty()) {
        bounds = placement.bounds;
    } else {
        bounds.Encapsulate(placement.bounds);
    }
    list.push_back(placement);
}

// The lists compare element by element, so the same placements in another order make the sets
// unequal.
bool CulledRendererSet::Equals(const CulledRendererSet* other) const {
    return other && tile == other->tile && bounds == other->bounds && scenery == other->scenery &&
           ground == other->ground;
}

void CulledRendererSet::Write(BinaryWriter& writer) const {
    writer.WriteInt32(tile.x);
    writer.WriteInt32(tile.y);
    writer.WriteBounds(bounds);
    WritePlacements(writer, scenery);
    WritePlacements(writer, ground);
}

// Scenery comes before ground, as in Write; nothing in the data marks which list is which. The
// bounds are taken as stored, not worked out again from the placements.
CulledRendererSet CulledRendererSet::Read(BinaryReader& reader) {
    CulledRendererSet set;
    set.tile.x = reader.ReadInt32();
    set.tile.y = reader.ReadInt32();
    set.bounds = reader.ReadBounds();
    set.scenery = ReadPlacements(reader);
    set.ground = ReadPlacements(reader);
    return set;
}

} // namespace sitework
