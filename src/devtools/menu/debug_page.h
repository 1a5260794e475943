/// The base of every page of the developer menu: a window of its panel with a title, which the panel's header shows
/// while the page is open.
#pragma once

#include "ui/windows/ui_window.h"

#include <string>

namespace sitework {

class DebugPage : public UIWindow {
public:
    std::string pageTitle = "Developer";

    static void DescribeFields(FieldTable<DebugPage>& fields);

protected:
    void OnOpened() override;
};

} // namespace sitework
