/// A toggle that loads its icon by name, so that a list row can hand it the name in place of a picture; the HUD's
/// icon toggles are such.
#pragma once

#include <string>

namespace sitework {

class IIconNameLoader {
public:
    virtual void SetIconName(const std::string& name) = 0;

protected:
    ~IIconNameLoader() = default;
};

} // namespace sitework
