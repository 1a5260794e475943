/// The developer menu's page of the fleet: every machine of the catalogue with buttons that move it between its
/// states (take control, recover, put on a free spot, buy, rent, send away, bring from the depot). After each action
/// the list is made anew and scrolled back to where it was.
#pragma once

#include "devtools/menu/debug_page.h"
#include "engine_api/math/vector2.h"

namespace sitework {

class MachineDebugRow;
class ScrollListView;

class FleetDebugPage final : public DebugPage {
public:
    /// Where a machine is bought or rented to, and where one from the depot is brought.
    static constexpr std::string_view kDeliveryPlace = "CompanyYard";
    static constexpr std::string_view kRequestPlace = "CompanyYard";

    Ref<ScrollListView> list;
    Ref<MachineDebugRow> rowTemplate;

    static void DescribeFields(FieldTable<FleetDebugPage>& fields);

    void SaveScrollPosition();
    /// Two frames later, once the new rows are laid out.
    void RestoreScrollPositionLater();
    /// What every row's action ends with.
    void RefreshAfterAction();

protected:
    void Initialize() override;
    void Populate() override;
    void ClearContent() override;

private:
    Routine RestoreScrollRoutine();

    Vector2 savedScroll;
};

} // namespace sitework
