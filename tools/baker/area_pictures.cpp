// The area pictures of a town's cells, the plain picture of its ground, and the minimap's ground.
#include "baker/area_pictures.h"

#include "data/streams/gzip.h"
#include "engine_api/math/quaternion.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace sitework::baker {
namespace {

/// The sun of the area pictures: high in the south-west, as the site's afternoon.
constexpr Vector3 kAreaSunEuler{50, -30, 0};
/// How much of the sun a building's shadow takes from the ground.
constexpr float kAreaShadowDepth = 0.62f;
constexpr std::uint8_t kAreaNeutralAlpha = 127;

/// Marks the pixels whose centres lie in the triangle, on a square picture of `size` pixels a side.
void FillTriangle(std::vector<float>& shadow, int size, Vector2 a, Vector2 b, Vector2 c) {
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::abs(area) < 1e-6f) {
        return;
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float u = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area;
            const float v = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area;
            if (u >= 0 && v >= 0 && u + v <= 1) {
                shadow[static_cast<std::size_t>(y * size + x)] = 1;
            }
        }
    }
}

/// The hard shadows that the buildings of the cell and of the cells round it cast on its ground: 1 in shadow, 0 in the
/// sun.
std::vector<float> CastShadows(const TownBuilder& builder, IntPoint cell, int size) {
    const Vector3 forward = Quaternion::Euler(kAreaSunEuler) * Vector3::Forward();
    const float cellX = kTownCellSize * static_cast<float>(cell.x);
    const float cellZ = kTownCellSize * static_cast<float>(cell.y);
    const float pixelsPerMetre = static_cast<float>(size) / kTownCellSize;
    std::vector<float> shadow(static_cast<std::size_t>(size * size), 0.0f);
    // Where a point's shadow falls on the ground below it, in the cell's pixels.
    const auto cast = [&](const Vector3& point) {
        const float drop = std::max(point.y - builder.HeightAt(point.x, point.z), 0.0f);
        const Vector3 ground = point + forward * (drop / std::max(-forward.y, 0.05f));
        return Vector2((ground.x - cellX) * pixelsPerMetre, (ground.z - cellZ) * pixelsPerMetre);
    };
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dz = -1; dz <= 1; ++dz) {
            const auto found = builder.cells.find({cell.x + dx, cell.y + dz});
            if (found == builder.cells.end() || found->second.buildings.IsEmpty()) {
                continue;
            }
            Mesh casters;
            found->second.buildings.WriteTo(casters);
            const std::vector<Vector3>& points = casters.Vertices();
            const std::vector<int>& corners = casters.Triangles();
            for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
                FillTriangle(shadow, size, cast(points[static_cast<std::size_t>(corners[i])]),
                             cast(points[static_cast<std::size_t>(corners[i + 1])]),
                             cast(points[static_cast<std::size_t>(corners[i + 2])]));
            }
        }
    }
    return shadow;
}

/// A box blur of about 40 cm, twice along each axis, for the soft edge of a shadow on a clear afternoon.
void BlurShadow(std::vector<float>& shadow, int size) {
    const int radius = std::max(1, size / 384);
    std::vector<float> blurred(shadow.size());
    for (int pass = 0; pass < 4; ++pass) {
        const bool alongX = pass % 2 == 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                float sum = 0;
                for (int k = -radius; k <= radius; ++k) {
                    const int sx = std::clamp(alongX ? x + k : x, 0, size - 1);
                    const int sy = std::clamp(alongX ? y : y + k, 0, size - 1);
                    sum += shadow[static_cast<std::size_t>(sy * size + sx)];
                }
                blurred[static_cast<std::size_t>(y * size + x)] = sum / static_cast<float>(2 * radius + 1);
            }
        }
        shadow.swap(blurred);
    }
}

} // namespace

Bytes AreaPicture(const TownBuilder& builder, IntPoint cell, int size) {
    std::vector<float> shadow = CastShadows(builder, cell, size);
    BlurShadow(shadow, size);
    Bytes pixels(static_cast<std::size_t>(size * size) * 4, 0);
    for (std::size_t i = 0; i < shadow.size(); ++i) {
        pixels[i * 4 + 3] = static_cast<std::uint8_t>(
            std::lround(static_cast<float>(kAreaNeutralAlpha) * (1 - kAreaShadowDepth * shadow[i])));
    }
    return Gzip::Compress(pixels, 9);
}

Bytes PlainPicture() {
    constexpr std::uint32_t kSide = 4;
    auto crc = [](ByteSpan bytes) {
        std::uint32_t value = 0xFFFFFFFFu;
        for (const std::uint8_t byte : bytes) {
            value ^= byte;
            for (int bit = 0; bit < 8; ++bit) {
                value = (value >> 1) ^ (0xEDB88320u & (0u - (value & 1u)));
            }
        }
        return ~value;
    };
    auto putBig = [](Bytes& out, std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    };
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](std::string_view type, const Bytes& data) {
        putBig(png, static_cast<std::uint32_t>(data.size()));
        Bytes typed(type.begin(), type.end());
        typed.insert(typed.end(), data.begin(), data.end());
        png.insert(png.end(), typed.begin(), typed.end());
        putBig(png, crc(typed));
    };
    Bytes header;
    putBig(header, kSide);
    putBig(header, kSide);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA
    chunk("IHDR", header);
    Bytes rows;
    for (std::uint32_t y = 0; y < kSide; ++y) {
        rows.push_back(0); // no filter
        rows.insert(rows.end(), kSide * 4, 255);
    }
    // A zlib stream of one stored block.
    Bytes packed{0x78, 0x01, 0x01};
    const auto length = static_cast<std::uint16_t>(rows.size());
    packed.insert(packed.end(), {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                                 static_cast<std::uint8_t>(~length), static_cast<std::uint8_t>(~length >> 8)});
    packed.insert(packed.end(), rows.begin(), rows.end());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : rows) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig(packed, (b << 16) | a);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return png;
}

std::string MinimapPicture(const Town& town) {
    constexpr float kHalf = kMinimapGroundSpan / 2;
    if (town.MinX() < -kHalf || town.MaxX() > kHalf || town.MinZ() < -kHalf || town.MaxZ() > kHalf) {
        throw std::runtime_error(
            fmt::format("the town reaches past the minimap's ground of {} m about the origin", kMinimapGroundSpan));
    }
    // White at every pixel, so that its texture keeps the alpha alone and the minimap's image tints it. The
    // picture's rows run down from its top edge: z goes the other way.
    const auto across = [](float x) { return x + kHalf; };
    const auto down = [](float z) { return kHalf - z; };
    std::string text = "# The minimap's ground, baked from the town's roads and sites.\n";
    text += fmt::format("size: [{0}, {0}]\nshapes:\n", kMinimapGroundSpan);
    for (const Site& site : town.sites) {
        // The yard's dig site lies inside the yard's pad.
        if (site.kind == "dig") {
            continue;
        }
        text += fmt::format("  - {{rect: [{}, {}, {}, {}], fill: '#FFFFFF26'}}\n", across(site.at.x - site.size.x / 2),
                            down(site.at.y + site.size.y / 2), site.size.x, site.size.y);
    }
    for (const Road& road : town.roads) {
        text += fmt::format("  - {{line: [{}, {}, {}, {}], stroke: '#FFFFFF99', width: {}}}\n", across(road.from.x),
                            down(road.from.y), across(road.to.x), down(road.to.y), road.width);
    }
    return text;
}

} // namespace sitework::baker
