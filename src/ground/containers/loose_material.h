/// The two forms of each ground material: as ground in a tile (1 soil, 3 gravel, 5 sand) and loose in a bucket, a bed
/// or a stream of particles (2, 4, 6). 0 is none.
#pragma once

#include <cstdint>

namespace sitework {

struct LooseMaterial {
    /// The loose form of a ground type; 0 for a type that cannot be dug or poured.
    static constexpr std::uint8_t FromGround(int groundType) {
        switch (groundType) {
        case 1:
        case 3:
        case 5: return static_cast<std::uint8_t>(groundType + 1);
        default: return 0;
        }
    }
    /// The ground type that loose material becomes where it lands; 0 for one that never lands as ground.
    static constexpr std::uint8_t ToGround(int loose) {
        switch (loose) {
        case 2:
        case 4:
        case 6: return static_cast<std::uint8_t>(loose - 1);
        default: return 0;
        }
    }
};

} // namespace sitework
