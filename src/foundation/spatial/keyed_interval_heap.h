/// An array heap of values by key that gives both the smallest and the largest: the candidates of a nearest-point
/// search, whose farthest is dropped when a nearer one is found.
///
/// Index pairs (2n, 2n + 1) form node n, the even index holding the node's smallest key and the odd its largest;
/// the children of node n are nodes 2n + 1 and 2n + 2, and every key lies within the interval of each ancestor.
#pragma once

#include "foundation/spatial/keyed_heap_storage.h"

namespace sitework {

template <class V>
class KeyedIntervalHeap : public KeyedHeapStorage<V> {
    using Base = KeyedHeapStorage<V>;
    using Base::entries;
    using Base::Key;
    using Base::keys;
    using Base::NonEmpty;
    using Base::size;
    using Base::Slot;
    using Base::Swap;

public:
    KeyedIntervalHeap() : KeyedIntervalHeap(Base::kDefaultCapacity) {}
    explicit KeyedIntervalHeap(int capacity) : Base(capacity) {}

    void Insert(V value, double key) {
        Base::Append(std::move(value), key);
        SiftInsertedUp();
    }

    const V& Min() const { return entries[Slot(NonEmpty())]; }
    double MinKey() const { return keys[Slot(NonEmpty())]; }
    const V& Max() const { return entries[Slot(MaxIndex())]; }
    double MaxKey() const { return keys[Slot(MaxIndex())]; }

    void RemoveMin() {
        NonEmpty();
        Base::MoveLastTo(0);
        SiftDownMin(0);
    }

    void RemoveMax() {
        if (NonEmpty() == 0 && size == 1) {
            RemoveMin();
            return;
        }
        Base::MoveLastTo(1);
        SiftDownMax(1);
    }

    void ReplaceMin(V value, double key) {
        NonEmpty();
        entries[0] = std::move(value);
        keys[0] = key;
        if (size == 1) {
            return;
        }
        if (key > keys[1]) {
            Swap(0, 1);
        }
        SiftDownMin(0);
    }

    void ReplaceMax(V value, double key) {
        if (NonEmpty() == 0 && size == 1) {
            ReplaceMin(std::move(value), key);
            return;
        }
        entries[1] = std::move(value);
        keys[1] = key;
        if (key < keys[0]) {
            Swap(0, 1);
        }
        SiftDownMax(1);
    }

private:
    int MaxIndex() const { return NonEmpty() == 0 && size == 1 ? 0 : 1; }

    // The even and odd index of the parent node of the node that holds `index`.
    static int ParentMin(int index) { return ((index / 2) - 1) & ~1; }
    static int ParentMax(int index) { return ((index / 2) - 1) | 1; }

    void SiftInsertedUp() {
        const int i = size - 1;
        if (size == 1) {
            return;
        }
        if (size == 2) {
            if (Key(1) < Key(0)) {
                Swap(1, 0);
            }
            return;
        }
        const int parentMax = ParentMax(i);
        const int parentMin = parentMax - 1;
        if (i % 2 == 1) {
            // The new element completes a node: put the pair in order, then lift whichever end breaks the parent.
            if (Key(i) < Key(i - 1)) {
                const int j = Swap(i, i - 1);
                if (Key(j) < Key(parentMin)) {
                    SiftUpMin(Swap(j, parentMin));
                }
            } else if (Key(i) > Key(parentMax)) {
                SiftUpMax(Swap(i, parentMax));
            }
        } else if (Key(i) > Key(parentMax)) {
            SiftUpMax(Swap(i, parentMax));
        } else if (Key(i) < Key(parentMin)) {
            SiftUpMin(Swap(i, parentMin));
        }
    }

    void SiftUpMin(int c) {
        int p = ParentMin(c);
        while (c / 2 > 0) {
            if (!(Key(c) < Key(p))) {
                return;
            }
            Swap(c, p);
            c = p;
            p = ParentMin(p);
        }
    }

    void SiftUpMax(int c) {
        int p = (c / 2) - 1;
        if (p < 0) {
            return;
        }
        p |= 1;
        while (Key(c) > Key(p)) {
            Swap(c, p);
            if (p / 2 < 1) {
                return;
            }
            c = p;
            p = ParentMax(p);
        }
    }

    void SiftDownMin(int a) {
        while (2 * a + 2 < size) {
            int c = 2 * a + 2;
            if (2 * a + 4 < size && Key(2 * a + 4) < Key(c)) {
                c = 2 * a + 4;
            }
            if (!(Key(c) < Key(a))) {
                return;
            }
            Swap(a, c);
            if (c + 1 < size && Key(c + 1) < Key(c)) {
                Swap(c, c + 1);
            }
            a = c;
        }
    }

    void SiftDownMax(int a) {
        for (int c = 2 * a + 1; c <= size; c = 2 * c + 1) {
            if (c == size) {
                // The first child node holds only its even index.
                if (Key(c - 1) > Key(a)) {
                    Swap(a, c - 1);
                }
                return;
            }
            if (c + 2 == size && Key(c + 1) > Key(c)) {
                // The second child node holds only its even index, and it is the larger.
                if (Key(c + 1) > Key(a)) {
                    Swap(a, c + 1);
                }
                return;
            }
            if (c + 2 < size && Key(c + 2) > Key(c)) {
                c += 2;
            }
            if (!(Key(c) > Key(a))) {
                return;
            }
            Swap(a, c);
            if (Key(c - 1) > Key(c)) {
                Swap(c, c - 1);
            }
            a = c;
        }
    }
};

} // namespace sitework
