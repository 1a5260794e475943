/// Data that objects share, such as a mesh, a material or a table. It lives as long as a `shared_ptr` holds it.
#pragma once

#include <cstdint>
#include <string>

namespace sitework {

class Asset {
public:
    Asset() = default;
    /// A copy is an asset of its own, with a number of its own.
    Asset(const Asset& other) : name(other.name) {}
    Asset& operator=(const Asset& other) {
        name = other.name;
        return *this;
    }
    virtual ~Asset() = default;

    /// For a loaded asset, the last part of its path, unless its loader named it.
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    /// Given the first time it is asked for, on the main thread, and never given twice: the order in which the game
    /// first asks (the renderer, as it first draws each asset) is the same from one run to the next, where the order
    /// in which assets are made, some on worker threads, is not, nor are their addresses. A key to order by.
    std::uint64_t Id() const {
        if (id == 0) {
            static std::uint64_t last = 0;
            id = ++last;
        }
        return id;
    }

private:
    mutable std::uint64_t id = 0;
    std::string name;
};

} // namespace sitework
