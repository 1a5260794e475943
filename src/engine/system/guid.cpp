// A 128-bit identifier that is unique for all practical purposes.
#include "engine_api/system/guid.h"

#include "engine/system/host.h"
#include "engine_api/system/engine_static.h"

#include <fmt/format.h>

#include <charconv>
#include <random>

namespace sitework {

namespace {

constexpr std::size_t kTextLength = 36;

/// Apart from the game's random source, so that making an identifier does not change what happens next.
struct GuidSource {
    std::mt19937_64 seeded{engine::Host::Settings().seed.value_or(0)};
    std::random_device entropy;

    std::uint8_t NextByte() { return static_cast<std::uint8_t>(engine::Host::IsRepeatable() ? seeded() : entropy()); }
};

EngineStatic<GuidSource> source;

constexpr bool HasDashBefore(std::size_t byteIndex) {
    return byteIndex == 4 || byteIndex == 6 || byteIndex == 8 || byteIndex == 10;
}

} // namespace

Guid Guid::NewGuid() {
    Guid guid;
    for (std::uint8_t& byte : guid.bytes) {
        byte = source->NextByte();
    }
    // The version and variant bits of a random identifier, by RFC 4122.
    guid.bytes[6] = (guid.bytes[6] & 0x0F) | 0x40;
    guid.bytes[8] = (guid.bytes[8] & 0x3F) | 0x80;
    return guid;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    if (text.size() != kTextLength) {
        return std::nullopt;
    }
    Guid guid;
    const char* next = text.data();
    for (std::size_t i = 0; i < guid.bytes.size(); ++i, next += 2) {
        if (HasDashBefore(i) && *next++ != '-') {
            return std::nullopt;
        }
        if (std::from_chars(next, next + 2, guid.bytes[i], 16).ptr != next + 2) {
            return std::nullopt;
        }
    }
    return guid;
}

std::string Guid::ToString() const {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += fmt::format("{}{:02x}", HasDashBefore(i) ? "-" : "", bytes[i]);
    }
    return text;
}

} // namespace sitework
