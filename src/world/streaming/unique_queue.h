/// A first-in first-out queue that ignores an item it already holds.
#pragma once

#include <algorithm>
#include <deque>

namespace sitework {

template <class T>
class UniqueQueue {
public:
    /// False when the item was already waiting.
    bool Enqueue(const T& item) {
        if (Contains(item)) {
            return false;
        }
        items.push_back(item);
        return true;
    }
    /// The oldest item; the queue must not be empty.
    T Dequeue() {
        T item = items.front();
        items.pop_front();
        return item;
    }
    bool Remove(const T& item) {
        const auto found = std::find(items.begin(), items.end(), item);
        if (found == items.end()) {
            return false;
        }
        items.erase(found);
        return true;
    }
    bool Contains(const T& item) const { return std::find(items.begin(), items.end(), item) != items.end(); }
    bool IsEmpty() const { return items.empty(); }
    std::size_t Count() const { return items.size(); }
    void Clear() { items.clear(); }

private:
    std::deque<T> items;
};

} // namespace sitework
