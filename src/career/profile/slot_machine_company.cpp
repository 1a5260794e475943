// Answers the machines' questions about the company from the chosen slot's game state, and puts itself in as the
// machines' company when the program starts.
#include "career/profile/game_state.h"
#include "career/profile/machine_type_stats.h"
#include "career/save/save_slot_manager.h"
#include "foundation/math/whole_units.h"
#include "machines/core/i_machine_company.h"
#include "machines/core/machine_services.h"

#include <map>

namespace sitework {

namespace {

class SlotMachineCompany final : public IMachineCompany {
public:
    std::int32_t GetMoney() override { return Profile().GetMoney(); }
    std::int32_t GetLevel() override { return Profile().GetLevel(); }
    std::int32_t GetEvoStage() override { return Profile().GetEvoStage(); }
    std::int32_t GetGasStationCount() override { return Profile().GetData().GetGasStationCount(); }
    std::int32_t GetWorkshopCount() override { return Profile().GetData().GetWorkshopCount(); }

    bool IsTypeUsed(std::int32_t type) override { return Profile().GetMachineTypeStats(type).used; }
    void SetTypeUsed(std::int32_t type, bool used) override { Profile().GetMachineTypeStats(type).used = used; }
    void AddTypeDistance(std::int32_t type, float metres) override {
        if (const double whole = metresDriven[type].Take(metres); whole > 0.0) {
            Profile().GetMachineTypeStats(type).distance += static_cast<float>(whole);
        }
    }
    void AddTypeOperatingTime(std::int32_t type, float seconds) override {
        Profile().GetMachineTypeStats(type).operatingTime += seconds;
    }
    void AddTypeTimeOwned(std::int32_t type, float seconds) override {
        Profile().GetMachineTypeStats(type).timeOwned += seconds;
    }

private:
    static GameState& Profile() { return SaveSlotManager::GetCurrentGameState(); }

    /// Each type's distance is counted by the metre: a frame's few centimetres added to hundreds of kilometres in a
    /// float would round to more or less than they are, or to nothing.
    std::map<std::int32_t, WholeUnits> metresDriven;
};

SlotMachineCompany company;
const bool installed = (MachineServices::SetCompany(company), true);

} // namespace

} // namespace sitework
