/// What a page of the location view tells the view: whether it offers an action for the view's action button, the
/// action itself, and whether it takes the back key for itself.
#pragma once

#include <string>

namespace sitework {

class ILocationPage {
public:
    virtual bool HasAction() const = 0;
    virtual void RunAction() = 0;
    /// What the action button says while the page offers its action.
    virtual std::string ActionLabel() const = 0;
    /// True when the page went back within itself, so that the view stays open.
    virtual bool HandleBack() = 0;

protected:
    ~ILocationPage() = default;
};

} // namespace sitework
