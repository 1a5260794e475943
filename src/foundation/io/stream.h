/// A run of bytes with a position in it. A stream is closed by destroying it.
#pragma once

#include "foundation/io/bytes.h"

#include <cstddef>

namespace sitework {

class Stream {
public:
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    virtual ~Stream() = default;

    /// Fills the buffer, or as much of it as there are bytes left, and returns how many that was.
    virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
    virtual void Write(ByteSpan bytes) = 0;

    virtual std::size_t Length() const = 0;
    virtual std::size_t Position() const = 0;
    virtual void SetPosition(std::size_t position) = 0;

    std::size_t Remaining() const;

    /// Throws a `FormatError`, before allocating anything, when fewer bytes are left.
    Bytes ReadExactly(std::size_t count);
    Bytes ReadToEnd() { return ReadExactly(Remaining()); }
};

class StreamUtil {
public:
    /// Copies the rest of the source.
    static void CopyStream(Stream& source, Stream& target);
};

} // namespace sitework
