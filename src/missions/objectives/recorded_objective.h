/// An objective type with a definition record of its own: it names the record's class to the mission, which makes
/// the record, and fills the record's own fields from its settings once the base has filled the shared ones.
#pragma once

#include "missions/objectives/mission_objective.h"

#include <typeindex>

namespace sitework {

template <class Record, class Base = MissionObjective>
class RecordedObjective : public Base {
public:
    std::type_index GetDataType() const override { return typeid(Record); }

    void PrepareData() override {
        Base::PrepareData();
        if (auto* record = dynamic_cast<Record*>(this->data.get())) {
            FillRecord(*record);
        }
    }

protected:
    /// Copies the type's settings into its record.
    virtual void FillRecord(Record& record) = 0;
};

} // namespace sitework
