/// The storage shared by the keyed heaps: values and their keys in two parallel arrays that double when full.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace sitework {

template <class V>
class KeyedHeapStorage {
public:
    static constexpr int kDefaultCapacity = 64;

    int Size() const { return size; }
    int Capacity() const { return capacity; }
    bool IsEmpty() const { return size == 0; }
    /// Empties the heap and keeps its storage.
    void Clear() {
        std::fill(entries.begin(), entries.begin() + size, V{});
        size = 0;
    }

protected:
    /// At least 1, since the storage grows by doubling.
    explicit KeyedHeapStorage(int capacity) : entries(Checked(capacity)), keys(Checked(capacity)), capacity(capacity) {}

    static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

    /// Stores the pair at index `size` and counts it, doubling the arrays first when they are full.
    void Append(V value, double key) {
        if (size >= capacity) {
            capacity *= 2;
            entries.resize(Slot(capacity));
            keys.resize(Slot(capacity));
        }
        entries[Slot(size)] = std::move(value);
        keys[Slot(size)] = key;
        ++size;
    }

    /// Takes off the last pair and puts it at `index`, which it replaces.
    void MoveLastTo(int index) {
        --size;
        if (size != index) {
            entries[Slot(index)] = std::move(entries[Slot(size)]);
            keys[Slot(index)] = keys[Slot(size)];
        }
        entries[Slot(size)] = V{};
    }

    /// Gives index 0, and throws when the heap is empty.
    int NonEmpty() const {
        if (size == 0) {
            throw std::logic_error("the heap is empty");
        }
        return 0;
    }

    double Key(int index) const { return keys[Slot(index)]; }

    /// Exchanges both the values and the keys; gives `j`.
    int Swap(int i, int j) {
        std::swap(entries[Slot(i)], entries[Slot(j)]);
        std::swap(keys[Slot(i)], keys[Slot(j)]);
        return j;
    }

    std::vector<V> entries;
    std::vector<double> keys;
    int size = 0;
    int capacity = 0;

private:
    static std::size_t Checked(int capacity) {
        if (capacity < 1) {
            throw std::invalid_argument("a heap needs room for one entry at least");
        }
        return static_cast<std::size_t>(capacity);
    }
};

} // namespace sitework
