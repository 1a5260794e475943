/// The developer menu's page of cargo: every type of the place the player is at (or of every place) that the
/// company's expansion stage has reached, each made new at a point tapped in the world or at the company's yard.
#pragma once

#include "devtools/menu/debug_page.h"
#include "engine_api/objects/subscription.h"

namespace sitework {

class AnimatedButton;
class CargoSpawnRow;
class ScrollListView;
class Text;

class CargoDebugPage final : public DebugPage {
public:
    /// The location kind of "no place": every type is listed.
    static constexpr std::int32_t kAnyArea = 99;

    Ref<ScrollListView> list;
    Ref<CargoSpawnRow> rowTemplate;
    Ref<AnimatedButton> pickButton;
    /// Says why the list is empty, when it is.
    Ref<Text> emptyText;

    static void DescribeFields(FieldTable<CargoDebugPage>& fields);

    /// The menu goes away until the next tap in the world, whose ground point the rows make pieces at.
    void PickSpawnPoint();

protected:
    void Initialize() override;
    void Populate() override;
    void ClearContent() override;

private:
    void OnPointPicked();

    Subscription pickSubscription;
};

} // namespace sitework
