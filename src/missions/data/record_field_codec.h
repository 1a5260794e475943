/// How a mission prefab writes the editor values of a node's definition record in place:
/// `data: {name: stage0, titleId: 3100}`. The record is made when content first names it; a copy of the node shares
/// the record until the mission binds the loaded definition. For the node classes' source files.
#pragma once

#include "engine_api/resources/field_table.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_objective_data.h"
#include "missions/data/mission_stage_data.h"

#include <memory>

namespace sitework {

namespace detail {
template <class Record>
struct SharedRecordCodec {
    static void Read(std::shared_ptr<Record>& value, const ContentNode& node, const ReferenceScope& scope) {
        if (!value) {
            value = std::make_shared<Record>();
        }
        FieldsOf<Record>().Read(value.get(), node, scope);
    }
    static void Copy(std::shared_ptr<Record>& to, const std::shared_ptr<Record>& from, const CloneMap&) { to = from; }
    static std::string FindUnset(const std::shared_ptr<Record>&) { return {}; }
};
} // namespace detail

template <>
struct FieldCodec<std::shared_ptr<MissionData>> : detail::SharedRecordCodec<MissionData> {};
template <>
struct FieldCodec<std::shared_ptr<MissionStageData>> : detail::SharedRecordCodec<MissionStageData> {};
template <>
struct FieldCodec<std::shared_ptr<MissionObjectiveData>> : detail::SharedRecordCodec<MissionObjectiveData> {};

} // namespace sitework
