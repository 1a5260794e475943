/// Everything that one drivetrain step reads and leaves, bit for bit: a step that reads the same picture as the
/// last one, when that one left the picture as it found it, would change nothing, and may be left out. A picture is
/// taken again over the last one, and tells whether every value came out as it stood.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace sitework {

class StillPicture {
public:
    /// Starts taking the picture again, over the last one.
    void Retake() {
        cursor = 0;
        same = true;
    }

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

    /// Ends the picture: true when it holds, bit for bit, what the last one held (so that values told apart by
    /// nothing but the sign of a zero count as different too).
    bool Finish() {
        if (cursor != bytes.size()) {
            bytes.resize(cursor);
            same = false;
        }
        return same;
    }

private:
    void Write(const void* value, std::size_t size) {
        const std::size_t end = cursor + size;
        if (end > bytes.size()) {
            bytes.resize(end);
            same = false;
        } else if (same) {
            same = std::memcmp(bytes.data() + cursor, value, size) == 0;
        }
        if (size != 0) {
            std::memcpy(bytes.data() + cursor, value, size);
        }
        cursor = end;
    }

    std::vector<std::byte> bytes;
    std::size_t cursor = 0;
    bool same = false;
};

} // namespace sitework
