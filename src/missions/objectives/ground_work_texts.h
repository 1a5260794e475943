/// The sentences of the ground work objectives, shared by the objectives and their definition records.
#pragma once

#include <cstdint>
#include <string>

namespace sitework {

class GroundWorkTexts {
public:
    GroundWorkTexts() = delete;

    /// The machine type named in the marking sentence: the catalogue's roller, whose drum gives the mark.
    static constexpr std::int32_t kMarkingMachineType = 6;

    /// The zone and the mission's own site put into one of the plain ground work sentences.
    static std::string ZoneSentence(std::int32_t textId);
    static std::string MarkSentence();
    static std::string FillSentence(std::uint8_t groundType);
};

} // namespace sitework
