// An open file.
#include "foundation/io/file_stream.h"

#include "foundation/io/system_io_error.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace sitework {

namespace {

// Reads and writes a file through a descriptor, at a position the object keeps itself. Each
// transfer names its offset, so the descriptor's own offset plays no part and moving the position
// costs no system call. A refused call goes to Fail, which turns errno into an exception.
constexpr mode_t kPermissionsBeforeUmask = 0666;

int OpenFlags(FileMode mode) {
    switch (mode) {
    case FileMode::Read: return O_RDONLY;
    case FileMode::ReadWrite: return O_RDWR | O_CREAT;
    case FileMode::Truncate: return O_RDWR | O_CREAT | O_TRUNC;
    }
    return O_RDONLY;
}

} // namespace

FileStream::FileStream(std::filesystem::path file, FileMode mode)
    : path(std::move(file)), descriptor(open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, kPermissionsBeforeUmask)) {
    if (descriptor < 0) {
        // A constructor that throws gets no destructor call, and there is no descriptor to close.
        Fail("open");
    }
}

FileStream::~FileStream() {
    close(descriptor);
}

std::size_t FileStream::Read(std::span<std::uint8_t> buffer) {
    const std::size_t start = position;
    // One pread may return less than asked, so this repeats until the buffer is full or the file
    // ends. At position 950 of a 1000-byte file, a 100-byte buffer gets 50, then 0, and the result
    // is 50.
    while (!buffer.empty()) {
        const ssize_t count =
            TEMP_FAILURE_RETRY(pread(descriptor, buffer.data(), buffer.size(), static_cast<off_t>(position)));
        if (count < 0) {
            Fail("read");
        }
        if (count == 0) {
            break;
        }
        position += count;
        buffer = buffer.subspan(count);
    }
    return position - start;
}

void FileStream::Write(ByteSpan bytes) {
    while (!bytes.empty()) {
        const ssize_t count =
            TEMP_FAILURE_RETRY(pwrite(descriptor, bytes.data(), bytes.size(), static_cast<off_t>(position)));
        if (count <= 0) {
            Fail("write");
        }
        position += count;
        bytes = bytes.subspan(count);
    }
}

std::size_t FileStream::Length() const {
    struct stat status{};
    if (fstat(descriptor, &status) != 0) {
        Fail("measure");
    }
    return static_cast<std::size_t>(status.st_size);
}

void FileStream::FlushToDisk() {
    if (fsync(descriptor) != 0) {
        Fail("flush");
    }
}

void FileStream::Fail(std::string_view action) const {
    // Taken first, because formatting the message could change errno.
    const std::error_code code(errno, std::generic_category());
    throw SystemIoError(fmt::format("Cannot {} {}: {}", action, path.string(), code.message()), code);
}

} // namespace sitework
