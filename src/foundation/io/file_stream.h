/// An open file. It has no buffer of its own, so read and write it in blocks.
#pragma once

#include "foundation/io/stream.h"

#include <filesystem>

namespace sitework {

enum class FileMode {
    Read,
    /// Makes the file if it is missing and keeps what is in it.
    ReadWrite,
    /// Starts with an empty file.
    Truncate,
};

/// Every failure throws an `IoError` that names the file.
class FileStream final : public Stream {
public:
    explicit FileStream(std::filesystem::path file, FileMode mode = FileMode::Read);
    ~FileStream() override;

    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(ByteSpan bytes) override;

    std::size_t Length() const override;
    std::size_t Position() const override { return position; }
    void SetPosition(std::size_t value) override { position = value; }

    /// Returns once all that was written is on the disk.
    void FlushToDisk();

private:
    [[noreturn]] void Fail(std::string_view action) const;

    std::filesystem::path path;
    int descriptor = -1;
    std::size_t position = 0;
};

} // namespace sitework
