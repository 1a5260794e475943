/// The developer menu's page for trying missions. While none runs it lists every mission of the game, filtered by a
/// text, an expansion stage and a job site that the next mission is forced to, with buttons to start one or open its
/// briefing. While one runs it shows that one alone: its state and progress, the current stage's, and a line for
/// each objective the stage watches, with buttons to end the mission or the stage and to force an objective. It
/// follows the mission's changes while it is open.
#pragma once

#include "devtools/menu/debug_page.h"

#include <string>
#include <vector>

namespace sitework {

class AnimatedButton;
class Dropdown;
class InputField;
class MissionDebugRow;
class ScrollListView;
struct InGameChangedArgs;
struct MissionStateChangedArgs;
struct ObjectiveStateChangedArgs;
struct StageStateChangedArgs;

class MissionDebugPage final : public DebugPage {
public:
    static constexpr std::string_view kNoForcedSite = "Any site";

    Ref<ScrollListView> list;
    Ref<MissionDebugRow> rowTemplate;
    Ref<InputField> filterInput;
    /// Stage filter 0 (all), 1, 2, 3 and 4.
    std::vector<Ref<AnimatedButton>> groupButtons;
    Ref<Dropdown> locationDropdown;
    std::int32_t groupFilter = 0;
    std::string textFilter;

    static void DescribeFields(FieldTable<MissionDebugPage>& fields);

    /// The job sites that the next mission may be forced to, after "any site".
    void FillLocations();
    void SetForcedLocation(int index);
    /// Whether a mission passes the filters.
    bool Shows(const std::string& name, const std::string& title, const std::vector<std::int32_t>& stages) const;

protected:
    void Initialize() override;
    void Populate() override;
    void ClearContent() override;

private:
    void OnObjectiveChanged(const ObjectiveStateChangedArgs& args);
    void OnStageChanged(const StageStateChangedArgs& args);
    void OnMissionChanged(const MissionStateChangedArgs& args);
    void OnInGameChanged(const InGameChangedArgs& args);
    Ref<MissionDebugRow> MakeRow();

    std::vector<std::string> locationOptions;
};

} // namespace sitework
