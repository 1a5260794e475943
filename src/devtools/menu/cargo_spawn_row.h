/// One cargo type of the developer's cargo page: its name and price, and two buttons that make a new piece of it at
/// the point picked in the world or at the company's yard.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <string>

namespace sitework {

class AnimatedButton;
class Text;

class CargoSpawnRow final : public ManagedBehaviour {
public:
    /// The place of the second button.
    static constexpr std::string_view kSpawnLocation = "CompanyYard";

    Ref<Text> nameText;
    Ref<Text> infoText;
    std::string cargoName;
    Ref<AnimatedButton> spawnAtPointButton;
    Ref<AnimatedButton> spawnAtLocationButton;

    static void DescribeFields(FieldTable<CargoSpawnRow>& fields);

    /// Labels the buttons and wires them.
    void InitializeRow();
    /// Each gives the new piece's id, empty when none was made.
    std::string SpawnAtPickedPoint();
    std::string SpawnAtLocation();
};

} // namespace sitework
