/// A read-only window on another stream, whose position it shares.
#pragma once

#include "foundation/io/stream.h"

#include <memory>
#include <utility>

namespace sitework {

class SubStream final : public Stream {
public:
    static constexpr std::size_t kPeekSize = 16384;

    /// Leaves the other stream's position where it is.
    SubStream(std::shared_ptr<Stream> baseStream, std::size_t start, std::size_t length)
        : baseStream(std::move(baseStream)), start(start), length(length) {}

    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(ByteSpan bytes) override;

    std::size_t Length() const override { return length; }

    /// Before the window this wraps round to far behind it, where there is nothing to read either.
    std::size_t Position() const override { return baseStream->Position() - start; }
    void SetPosition(std::size_t position) override { baseStream->SetPosition(start + position); }

    /// Up to `kPeekSize` of the next bytes, without moving on.
    Bytes PeekBytes();

private:
    std::shared_ptr<Stream> baseStream;
    std::size_t start;
    std::size_t length;
};

} // namespace sitework
