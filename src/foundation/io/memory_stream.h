/// A stream over bytes that it owns.
#pragma once

#include "foundation/io/stream.h"

#include <utility>

namespace sitework {

// Serves reads and writes from a byte vector held in memory. The position may be set past the end:
// reads then give nothing, and a write fills the gap with zeros.
class MemoryStream final : public Stream {
public:
    explicit MemoryStream(Bytes bytes = {}) : contents(std::move(bytes)) {}

    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(ByteSpan bytes) override;

    std::size_t Length() const override { return contents.size(); }
    std::size_t Position() const override { return position; }
    void SetPosition(std::size_t value) override { position = value; }

    // Refers to the live vector, so a later write changes it.
    const Bytes& Contents() const { return contents; }

private:
    Bytes contents;
    std::size_t position = 0;
};

} // namespace sitework
