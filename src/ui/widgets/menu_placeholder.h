/// A component that only marks a place in a menu's layout; screens that fill the place later override the two
/// hooks, which do nothing here.
#pragma once

#include "foundation/core/managed_behaviour.h"

namespace sitework {

class MenuPlaceholder : public ManagedBehaviour {
public:
    virtual void Show() {}
    virtual void Hide() {}

    static void DescribeFields(FieldTable<MenuPlaceholder>& fields);
};

} // namespace sitework
