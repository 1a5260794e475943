/// What a source of the text table, such as the shared spreadsheet, offers to the cycle that rebuilds the text
/// document from it. It fills the source table through `LocalizationManager::AddSourceKey` and `SetSourceText`.
#pragma once

namespace sitework {

class TextTableImport {
public:
    virtual ~TextTableImport() = default;

    /// Starts filling the table, on the import's own schedule.
    virtual void Start(bool allLanguages) = 0;
    virtual bool IsBusy() const = 0;
    /// Whether the last import ended with a whole table.
    virtual bool Succeeded() const = 0;
};

} // namespace sitework
