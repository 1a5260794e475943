/// The HUD's money display. When the money changes it first shows the change beside the old amount for a moment,
/// then counts the amount to the new value a step a frame, so that a payment or an expense is seen to arrive. A
/// change that comes while it is hidden is counted when it shows again, in the same game: a count left unfinished
/// when the game is left is dropped, so that the next game does not count it again. Its button opens the main menu
/// page.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/event.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <string>

namespace sitework {

class AnimatedButton;
class Text;
struct InGameChangedArgs;

class MoneyCounter : public ManagedBehaviour {
public:
    /// Raised by a press on the counter; the interface manager opens the main page.
    static Event<>& MainPageRequested();

    void Init() override;
    /// Shows the money as it is, when in game.
    void Refresh();
    void Stop(bool refresh);
    /// `change` is signed; `instant` shows the new amount at once.
    void OnMoneyChanged(std::int32_t change, bool instant);

    std::int32_t DisplayedMoney() const { return displayedMoney; }
    std::int32_t PendingChange() const { return pendingChange; }
    std::int32_t Step() const { return step; }
    bool IsWaiting() const { return waiting; }
    bool IsCounting() const { return counting; }
    /// What an interrupted count still had to go, kept across hiding.
    static std::int32_t SavedPendingChange();

    Ref<Text> moneyText;
    Ref<AnimatedButton> menuButton;
    /// Seconds of real time that the change is shown before the count.
    float countDelay = 2.0f;

    static void DescribeFields(FieldTable<MoneyCounter>& fields);

protected:
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnManagedUpdate() override;

private:
    static constexpr std::int32_t kInitialStep = 25;

    Routine ShowChangeThenCount();
    void OnProfileMoneyChanged(std::int32_t change) { OnMoneyChanged(change, false); }
    void OnInGameChanged(const InGameChangedArgs& args);
    void OpenMainPage() { MainPageRequested().Raise(); }
    void ShowChange();
    static std::int32_t CurrentMoney();

    std::int32_t displayedMoney = 0;
    std::int32_t targetMoney = 0;
    std::int32_t pendingChange = 0;
    std::int32_t step = kInitialStep;
    std::string textBuilder;
    bool waiting = false;
    bool counting = false;
};

} // namespace sitework
