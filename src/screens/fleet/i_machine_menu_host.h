/// What the machine windows ask of the menu panel that hosts them: the place where the menu was opened, to which
/// rented, bought and requested machines come, and a loading transition when the panel closes after a machine went
/// far away.
#pragma once

#include <string>

namespace sitework {

class IMachineMenuHost {
public:
    /// A location's name.
    virtual std::string GetCurrentPlace() = 0;
    virtual void RequestLoadingTransition() = 0;

protected:
    ~IMachineMenuHost() = default;
};

} // namespace sitework
