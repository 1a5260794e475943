/// What the popup manager asks of the developer bug-report form that it makes from its prefab: set-up once, then
/// opened again whenever a tester asks for it.
#pragma once

namespace sitework {

class IBugReportScreen {
public:
    virtual ~IBugReportScreen() = default;
    virtual void InitializeScreen() = 0;
    virtual void Show() = 0;
};

} // namespace sitework
