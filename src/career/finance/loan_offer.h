/// One loan that the player can take: its amount, the level it needs and, while held, how long it has run.
#pragma once

#include <cstdint>
#include <string>

namespace sitework {

enum class LoanOfferState : std::int32_t {
    Available = 0,
    Current = 1,
    /// Another loan is held.
    Blocked = 2,
    LevelTooLow = 3,
};

class LoanOffer {
public:
    /// Text id of the caption.
    static constexpr std::int32_t kNameText = 569;

    LoanOffer(std::int32_t amount, std::int32_t requiredLevel, std::string key)
        : amount(amount), requiredLevel(requiredLevel), key(std::move(key)) {}

    std::int32_t GetAmount() const { return amount; }
    std::int32_t GetRequiredLevel() const { return requiredLevel; }
    bool IsAvailable() const { return available; }
    void SetAvailable(bool value) { available = value; }
    LoanOfferState GetState() const { return state; }
    void SetState(LoanOfferState value) { state = value; }
    /// Seconds the loan has been held.
    float GetHeldTime() const { return heldTime; }
    void SetHeldTime(float seconds) { heldTime = seconds; }
    /// Seconds into the finance period at which it was taken.
    float GetTakenAt() const { return takenAt; }
    void SetTakenAt(float seconds) { takenAt = seconds; }
    std::int32_t GetNameText() const { return nameText; }
    /// Stored in the profile; fixed for ever.
    const std::string& GetKey() const { return key; }
    /// The caption's text, a separator and the key.
    std::string GetDisplayName(std::string_view caption) const { return std::string(caption) + " " + key; }

private:
    std::int32_t amount;
    std::int32_t requiredLevel;
    bool available = false;
    LoanOfferState state = LoanOfferState::LevelTooLow;
    float heldTime = 0.0f;
    float takenAt = 0.0f;
    std::int32_t nameText = kNameText;
    std::string key;
};

} // namespace sitework
