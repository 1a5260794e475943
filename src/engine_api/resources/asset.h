/// Data that objects share, such as a mesh, a material or a table. It lives as long as a `shared_ptr` holds it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace sitework {

class Asset {
public:
    Asset() : id(NextId()) {}
    /// A copy is an asset of its own, with its own number.
    Asset(const Asset& other) : id(NextId()), name(other.name) {}
    Asset& operator=(const Asset& other) {
        name = other.name;
        return *this;
    }
    virtual ~Asset() = default;

    /// For a loaded asset, the last part of its path, unless its loader named it.
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    /// Rises in the order assets are made, and is never given twice: a key to order by that is the same from one run
    /// to the next, where the asset's address is not.
    std::uint64_t Id() const { return id; }

private:
    static std::uint64_t NextId() {
        static std::atomic<std::uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    std::uint64_t id;
    std::string name;
};

} // namespace sitework
