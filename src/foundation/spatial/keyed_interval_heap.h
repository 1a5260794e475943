/// An array heap of values by key that gives both the smallest and the largest: the candidates of a nearest-point
/// search, whose farthest is dropped when a nearer one is found.
///
/// Index pairs (2n, 2n + 1) form node n, the even index holding the node's smallest key and the odd its largest;
/// the children of node n are nodes 2n + 1 and 2n + 2, and every key lies within the interval of each ancestor.
#pragma once

#include <stdexcept>
#include <utility>
#include <vector>

namespace sitework {

template <class V>
class KeyedIntervalHeap {
public:
    static constexpr int kDefaultCapacity = 64;

    KeyedIntervalHeap() : KeyedIntervalHeap(kDefaultCapacity) {}
    /// At least 1, since the storage grows by doubling.
    explicit KeyedIntervalHeap(int capacity)
        : entries(Checked(capacity)), keys(Checked(capacity)), capacity(capacity) {}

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
            entries.resize(Slot(capacity));
            keys.resize(Slot(capacity));
        }
        ++size;
        entries[Slot(size - 1)] = std::move(value);
        keys[Slot(size - 1)] = key;
        SiftInsertedUp();
    }

    const V& Min() const { return entries[Slot(NonEmpty())]; }
    double MinKey() const { return keys[Slot(NonEmpty())]; }
    const V& Max() const { return entries[Slot(MaxIndex())]; }
    double MaxKey() const { return keys[Slot(MaxIndex())]; }

    void RemoveMin() {
        NonEmpty();
        --size;
        if (size > 0) {
            entries[0] = std::move(entries[Slot(size)]);
            keys[0] = keys[Slot(size)];
        }
        entries[Slot(size)] = V{};
        SiftDownMin(0);
    }

    void RemoveMax() {
        if (NonEmpty() == 0 && size == 1) {
            RemoveMin();
            return;
        }
        --size;
        if (size > 1) {
            entries[1] = std::move(entries[Slot(size)]);
            keys[1] = keys[Slot(size)];
        }
        entries[Slot(size)] = V{};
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
    int MaxIndex() const { return NonEmpty() == 0 && size == 1 ? 0 : 1; }

    double Key(int index) const { return keys[Slot(index)]; }

    int Swap(int i, int j) {
        std::swap(entries[Slot(i)], entries[Slot(j)]);
        std::swap(keys[Slot(i)], keys[Slot(j)]);
        return j;
    }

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

    std::vector<V> entries;
    std::vector<double> keys;
    int size = 0;
    int capacity = 0;
};

} // namespace sitework
