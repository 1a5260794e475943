/// A career with the economy's fleet and cargo given by the test.
#pragma once

#include "career/finance/economy_manager.h"
#include "career/perks/perk_tree.h"
#include "career_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace sitework::test {

// Hands out copies of its records, so changes to the fleet have to be made through the public
// vectors, not through what a getter returned.
class TestFleet final : public IEconomyFleet {
public:
    std::vector<EconomyMachineRecord> records;
    std::vector<EconomyMachineRecord> depot;

    // An unknown type gives a default record carrying the requested id, so callers get a record
    // for any number instead of a failure.
    EconomyMachineRecord GetMachineRecord(std::int32_t typeId) const override {
        for (const EconomyMachineRecord& record : records) {
            if (record.typeId == typeId) {
                return record;
            }
        }
        EconomyMachineRecord empty;
        empty.typeId = typeId;
        return empty;
    }
    std::vector<EconomyMachineRecord> GetMachineRecords() const override { return records; }
    std::vector<EconomyMachineRecord> GetOwnedRecords() const override {
        std::vector<EconomyMachineRecord> owned;
        for (const EconomyMachineRecord& record : records) {
            // Everything but NotOwned counts, so leased machines are in this list too.
            if (record.state != MachineOwnership::NotOwned) {
                owned.push_back(record);
            }
        }
        return owned;
    }
    std::vector<EconomyMachineRecord> GetDepotRecords() const override { return depot; }
};

class TestCargo final : public IEconomyCargo {
public:
    std::vector<CargoPricing> definitions;

    // The pointer leads into the vector, so a price factor set through it stays in the definition
    // and a test can read it back. It becomes invalid once the vector grows.
    CargoPricing* FindDefinition(std::string_view name) override {
        for (CargoPricing& definition : definitions) {
            if (definition.name == name) {
                return &definition;
            }
        }
        return nullptr;
    }
    std::vector<CargoPricing*> Definitions() override {
        std::vector<CargoPricing*> all;
        for (CargoPricing& definition : definitions) {
            all.push_back(&definition);
        }
        return all;
    }
};

class EconomyTest : public CareerTest {
protected:
    EconomyTest() : profile(SelectNewSlot()) {
        // Perk levels are static state. Without the reset, a discount bought in one test would
        // lower the prices in the next.
        PerkTree::Reset();
        economy().SetFleet(fleet);
        economy().SetCargo(cargo);
    }

    static EconomyManager& economy() { return EconomyManager::Get(); }

    // The reference is good only until the next machine is added or the records are cleared, as
    // the vector may move its elements.
    EconomyMachineRecord& AddMachine(std::int32_t type, std::int32_t price, MachineOwnership state,
                                     float condition = 1.0f) {
        EconomyMachineRecord record;
        record.typeId = type;
        record.price = price;
        record.state = state;
        record.condition = condition;
        return fleet->records.emplace_back(record);
    }

    /// The statement asks for its dialog; no popup manager and no texts are loaded in these tests.
    int TakeStatementDialogs() {
        int dialogs = 0;
        // Takes every waiting error but counts only those that mention a dialog.
        for (const std::string& error : TakeErrors()) {
            dialogs += error.find("dialog") != std::string::npos ? 1 : 0;
        }
        return dialogs;
    }

    GameState& profile;
    std::shared_ptr<TestFleet> fleet = std::make_shared<TestFleet>();
    std::shared_ptr<TestCargo> cargo = std::make_shared<TestCargo>();
};

} // namespace sitework::test
