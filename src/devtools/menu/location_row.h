/// One place of the developer's places page: its name, a teleport of the controlled machine to a free spot of it and
/// the navigation target.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <string>

namespace sitework {

class AnimatedButton;
class Location;
class Text;

class LocationRow final : public ManagedBehaviour {
public:
    Ref<Text> nameText;
    Ref<AnimatedButton> teleportButton;
    Ref<AnimatedButton> navigateButton;

    static void DescribeFields(FieldTable<LocationRow>& fields);

    void Setup(const std::string& name);
    /// The controlled machine goes to a free spot of the place, behind the loading screen when that is far.
    void Teleport();
    Ref<Location> GetLocation() const { return location; }

private:
    Ref<Location> location;
};

} // namespace sitework
