/// An array heap of values by key, smallest first: the tree nodes that a nearest-point search has still to visit.
#pragma once

#include <stdexcept>
#include <utility>
#include <vector>

namespace sitework {

template <class V>
class KeyedMinHeap {
public:
    static constexpr int kDefaultCapacity = 64;

    KeyedMinHeap() : KeyedMinHeap(kDefaultCapacity) {}
    /// At least 1, since the storage grows by doubling.
    explicit KeyedMinHeap(int capacity) : entries(Checked(capacity)), keys(Checked(capacity)), capacity(capacity) {}

    int Size() const { return size; }
    int Capacity() const { return capacity; }
    bool IsEmpty() const { return size == 0; }
    /// Empties the heap and keeps its storage.
    void Clear() {
        std::fill(entries.begin(), entries.begin() + size, V{});
        size = 0;
    }

    void Insert(V value, double key) {
        if (size >= capacity) {
            capacity *= 2;
            entries.resize(static_cast<std::size_t>(capacity));
            keys.resize(static_cast<std::size_t>(capacity));
        }
        entries[Slot(size)] = std::move(value);
        keys[Slot(size)] = key;
        SiftUp(size);
        ++size;
    }

    const V& Min() const { return entries[Slot(NonEmpty())]; }
    double MinKey() const { return keys[Slot(NonEmpty())]; }

    void RemoveMin() {
        NonEmpty();
        --size;
        entries[0] = std::move(entries[Slot(size)]);
        keys[0] = keys[Slot(size)];
        entries[Slot(size)] = V{};
        SiftDown(0);
    }

private:
    static std::size_t Checked(int capacity) {
        if (capacity < 1) {
            throw std::invalid_argument("a heap needs room for one entry at least");
        }
        return static_cast<std::size_t>(capacity);
    }
    static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

    int NonEmpty() const {
        if (size == 0) {
            throw std::logic_error("the heap is empty");
        }
        return 0;
    }

    void Exchange(int i, int j) {
        std::swap(entries[Slot(i)], entries[Slot(j)]);
        std::swap(keys[Slot(i)], keys[Slot(j)]);
    }

    // Keys are compared strictly, so equal keys never move.
    void SiftUp(int i) {
        while (i != 0) {
            const int parent = (i - 1) / 2;
            if (!(keys[Slot(i)] < keys[Slot(parent)])) {
                return;
            }
            Exchange(i, parent);
            i = parent;
        }
    }

    void SiftDown(int i) {
        for (int child = 2 * i + 1; child < size; child = 2 * child + 1) {
            if (child + 1 < size && keys[Slot(child)] > keys[Slot(child + 1)]) {
                ++child;
            }
            if (!(keys[Slot(i)] > keys[Slot(child)])) {
                return;
            }
            Exchange(i, child);
            i = child;
        }
    }

    std::vector<V> entries;
    std::vector<double> keys;
    int size = 0;
    int capacity = 0;
};

} // namespace sitework
