/// Data that objects share, such as a mesh, a material or a table. It lives as long as a `shared_ptr` holds it.
#pragma once

#include <string>

namespace sitework {

class Asset {
public:
    virtual ~Asset() = default;

    /// For a loaded asset, the last part of its path, unless its loader named it.
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

private:
    std::string name;
};

} // namespace sitework
