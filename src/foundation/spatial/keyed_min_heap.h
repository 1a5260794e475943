/// An array heap of values by key, smallest first: the tree nodes that a nearest-point search has still to visit.
#pragma once

#include "foundation/spatial/keyed_heap_storage.h"

namespace sitework {

template <class V>
class KeyedMinHeap : public KeyedHeapStorage<V> {
    using Base = KeyedHeapStorage<V>;
    using Base::entries;
    using Base::Key;
    using Base::keys;
    using Base::size;
    using Base::Slot;

public:
    KeyedMinHeap() : KeyedMinHeap(Base::kDefaultCapacity) {}
    explicit KeyedMinHeap(int capacity) : Base(capacity) {}

    void Insert(V value, double key) {
        Base::Append(std::move(value), key);
        SiftUp(size - 1);
    }

    const V& Min() const { return entries[Slot(Base::NonEmpty())]; }
    double MinKey() const { return keys[Slot(Base::NonEmpty())]; }

    void RemoveMin() {
        Base::NonEmpty();
        Base::MoveLastTo(0);
        SiftDown(0);
    }

private:
    // Keys are compared strictly, so equal keys never move.
    void SiftUp(int i) {
        while (i != 0) {
            const int parent = (i - 1) / 2;
            if (!(Key(i) < Key(parent))) {
                return;
            }
            Base::Swap(i, parent);
            i = parent;
        }
    }

    void SiftDown(int i) {
        for (int child = 2 * i + 1; child < size; child = 2 * child + 1) {
            if (child + 1 < size && Key(child) > Key(child + 1)) {
                ++child;
            }
            if (!(Key(i) > Key(child))) {
                return;
            }
            Base::Swap(i, child);
            i = child;
        }
    }
};

} // namespace sitework
