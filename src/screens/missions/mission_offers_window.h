/// The list of offered missions of one category, one tile each, and for the jobs the time until the offers change.
/// It follows the offers while it is open.
#pragma once

#include "screens/missions/mission_entry.h"
#include "screens/missions/mission_tile.h"
#include "ui/carousel/carousel_window.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

class GamePagePanel;
class MissionData;
struct MissionOffersChangedArgs;

class MissionOffersWindow final : public CarouselWindow<MissionEntry, MissionTile> {
public:
    /// Which offers it lists: 0 the jobs, 1 the machine training, 2 the site projects.
    enum Mode : std::int32_t { kJobs = 0, kTraining = 1, kProjects = 2 };
    /// The countdown is written once in this many frames plus one.
    static constexpr std::int32_t kCountdownFrames = 30;

    std::int32_t mode = kJobs;
    Ref<MissionTile> cellPrefab;
    /// Whose header it names; found above it when unset.
    Ref<GamePagePanel> panel;
    /// Canvas units of a tile along the carousel.
    float cellSize = 300.0f;

    /// The mission kind that a mode lists.
    static std::int32_t KindOfMode(std::int32_t mode);
    /// The offers of a mode, in the manager's order, without those kept out of the lists.
    static std::vector<std::shared_ptr<MissionData>>
    SelectOffers(const std::vector<std::shared_ptr<MissionData>>& offers, std::int32_t mode);
    void SetCategoryFilter(std::int32_t filter) { mode = filter; }

    static void DescribeFields(FieldTable<MissionOffersWindow>& fields);

protected:
    const MissionTile& CellPrefab() const override { return *cellPrefab; }
    float ItemSize(int /*dataIndex*/) const override { return cellSize; }
    void Initialize() override;
    void OnOpened() override;
    void OnClosed() override;
    void Populate() override;
    void OnManagedUpdate() override;

private:
    void OnOffersChanged(const MissionOffersChangedArgs& args);
    void WriteCountdown();

    std::int32_t refreshCounter = 0;
    bool listening = false;
};

} // namespace sitework
