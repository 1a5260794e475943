/// The count of a delivery: for each wanted entry (a cargo type and a number of pieces) which pieces have been
/// brought. A piece is counted by its id, once, for the first entry of its type that still has room, and only an
/// entry that counted a piece gives it up when it leaves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class DeliveryTally {
public:
    /// Starts over with one empty count per entry; `names` and `required` run in parallel.
    void Reset(std::vector<std::string> names, std::vector<std::int32_t> required);

    /// The entry that would count a piece of the type now: the first of that type with room; -1 when none has.
    std::int32_t FindOpenEntry(std::string_view cargoName) const;
    /// The first entry of the type, full or not; -1 when the type is not wanted.
    std::int32_t FindEntry(std::string_view cargoName) const;
    /// Counts the piece for the first open entry of its type. False, and nothing counted, when it is counted
    /// already or no entry of its type has room.
    bool Count(const std::string& id, std::string_view cargoName);
    /// Takes a counted piece off its entry. False when it was not counted.
    bool Uncount(const std::string& id);
    bool IsCounted(std::string_view id) const;

    std::int32_t GetRequiredTotal() const { return requiredTotal; }
    std::int32_t GetDeliveredTotal() const { return static_cast<std::int32_t>(counted.size()); }
    std::size_t EntryCount() const { return names.size(); }
    const std::string& GetName(std::size_t entry) const { return names[entry]; }
    std::int32_t GetRequired(std::size_t entry) const { return required[entry]; }
    std::int32_t GetDelivered(std::size_t entry) const { return delivered[entry]; }
    /// Required minus counted for the type over all its entries, never below 0.
    std::int32_t Remaining(std::string_view cargoName) const;
    /// The ids in the order they were counted.
    std::vector<std::string> GetCountedIds() const;
    /// Delivered over required; 0 when nothing is required.
    float GetRatio() const;

private:
    struct Counted {
        std::string id;
        std::size_t entry = 0;
    };

    std::vector<std::string> names;
    std::vector<std::int32_t> required;
    std::vector<std::int32_t> delivered;
    std::vector<Counted> counted;
    std::int32_t requiredTotal = 0;
};

} // namespace sitework
