/// Everything that one drivetrain step reads and leaves, bit for bit: a step that reads the same picture as the
/// last one, when that one left the picture as it found it, would change nothing, and may be left out. A picture is
/// taken again beside the last one, and tells whether every value came out as it stood.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace sitework {

class StillPicture {
public:
    /// Starts taking the picture again, beside the last one.
    void Retake() { cursor = 0; }

    /// Every byte of a plain value: a number, a vector, a record of settings (its gaps too, which only ever make two
    /// pictures differ).
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void Add(const T& value) {
        Write(&value, sizeof(T));
    }

    /// Every byte of an object that is never copied, such as a drivetrain node: its values, its pointers and the
    /// gaps between them, which nothing but its own construction writes.
    template <class T>
        requires(!std::is_copy_constructible_v<T>)
    void AddObject(const T& object) {
        Write(&object, sizeof(T));
    }

    template <class T>
        requires std::is_trivially_copyable_v<T>
    void AddAll(std::span<const T> values) {
        Add(values.size());
        Write(values.data(), values.size_bytes());
    }

    /// Ends the picture, which becomes the last one: true when it holds, bit for bit, what the last one held (so that
    /// values told apart by nothing but the sign of a zero count as different too). The two are compared once, as a
    /// whole, here.
    bool Finish() {
        bytes.resize(cursor);
        const bool same =
            bytes.size() == last.size() && (cursor == 0 || std::memcmp(bytes.data(), last.data(), cursor) == 0);
        std::swap(bytes, last);
        return same;
    }

private:
    void Write(const void* value, std::size_t size) {
        const std::size_t end = cursor + size;
        if (end > bytes.size()) {
            bytes.resize(end);
        }
        if (size != 0) {
            std::memcpy(bytes.data() + cursor, value, size);
        }
        cursor = end;
    }

    /// The picture being taken, and the last one that was finished.
    std::vector<std::byte> bytes;
    std::vector<std::byte> last;
    std::size_t cursor = 0;
};

} // namespace sitework
