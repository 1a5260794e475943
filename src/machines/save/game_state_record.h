/// The saved state of one machine part: the base of every part state, stamped with the id of the part that made it.
/// A part without a state class of its own saves a plain one, which holds the id alone.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace sitework {

class BinaryReader;
class BinaryWriter;

class GameStateRecord {
public:
    /// The name under which a plain record is stored.
    static constexpr std::string_view kClassName = "GameStateRecord";

    virtual ~GameStateRecord() = default;

    static std::shared_ptr<GameStateRecord> Create() { return std::make_shared<GameStateRecord>(); }

    /// The stored name of the record's class; `GameStateRecordRegistry` makes a record of it again.
    virtual std::string_view ClassName() const { return kClassName; }

    /// Overrides call the base first, then read their own fields, gated by the reader's version.
    virtual void Read(BinaryReader& reader) { ReadBase(reader); }
    /// Overrides call the base first, then write all their fields.
    virtual void Write(BinaryWriter& writer) const { WriteBase(writer); }

    /// Id of the machine part that owns the record.
    std::uint32_t id = 0;

protected:
    void ReadBase(BinaryReader& reader);
    void WriteBase(BinaryWriter& writer) const;
};

} // namespace sitework
