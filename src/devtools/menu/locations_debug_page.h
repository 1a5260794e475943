/// The developer menu's page of the town's places: each moves the controlled machine there or sets it as the
/// minimap's target.
#pragma once

#include "devtools/menu/debug_page.h"

namespace sitework {

class AnimatedButton;
class LocationRow;
class ScrollListView;

class LocationsDebugPage final : public DebugPage {
public:
    Ref<ScrollListView> list;
    Ref<LocationRow> rowTemplate;
    Ref<AnimatedButton> clearTargetButton;

    static void DescribeFields(FieldTable<LocationsDebugPage>& fields);

protected:
    void Initialize() override;
    void Populate() override;
    void ClearContent() override;

private:
    void AddRow(const std::string& name);
};

} // namespace sitework
