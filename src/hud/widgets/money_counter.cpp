// The HUD's money display.
#include "hud/widgets/money_counter.h"

#include "career/profile/game_state.h"
#include "career/profile/profile_events.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/time/time.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/game_state_events.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/sound/ui_sound_player.h"

#include <cmath>
#include <cstdlib>

namespace sitework {
namespace {

/// Between the change and the amount that it is added to.
constexpr std::string_view kChangeSeparator = "  ";

// Held outside the component, so that a count cut short by disabling the counter can be taken up
// again in OnEnable.
struct CounterState {
    std::int32_t savedPendingChange = 0;
    Event<> mainPageRequested;
};
EngineStatic<CounterState> state;

} // namespace

Event<>& MoneyCounter::MainPageRequested() {
    return state->mainPageRequested;
}

std::int32_t MoneyCounter::SavedPendingChange() {
    return state->savedPendingChange;
}

std::int32_t MoneyCounter::CurrentMoney() {
    return SaveSlotManager::GetCurrentGameState().GetMoney();
}

void MoneyCounter::Init() {
    ManagedBehaviour::Init();
    if (menuButton) {
        menuButton->GetClickEvent().Add({this, &MoneyCounter::OpenMainPage});
    }
    // Subscribed from Init to OnDestroy, not from enable to disable, so that leaving the game
    // clears the pending change even while the counter is disabled.
    EventChannelRegistry::InGameChanged += {this, &MoneyCounter::OnInGameChanged};
}

void MoneyCounter::OnDestroy() {
    EventChannelRegistry::InGameChanged -= {this, &MoneyCounter::OnInGameChanged};
    ManagedBehaviour::OnDestroy();
}

void MoneyCounter::OnInGameChanged(const InGameChangedArgs& args) {
    // What was still to count belongs to the game that was left; the next one starts from its own money.
    if (!args.inGame) {
        state->savedPendingChange = 0;
        StopAllCoroutines();
        Stop(false);
        // The stopped coroutine can no longer clear this flag itself.
        waiting = false;
        pendingChange = 0;
    }
}

void MoneyCounter::OnEnable() {
    ManagedBehaviour::OnEnable();
    Refresh();
    ProfileEvents::Get().moneyChanged.Add({this, &MoneyCounter::OnProfileMoneyChanged});
    // Replays what was left to count. Refresh has just set the pending change to 0 in a running
    // game, so the saved amount is not added twice: with 500 in hand and 80 saved, the display
    // goes back to 420 and counts up to 500 again.
    if (state->savedPendingChange != 0) {
        OnMoneyChanged(state->savedPendingChange, false);
    }
}

// The saved change is left as it stands, for the next OnEnable to resume.
void MoneyCounter::OnDisable() {
    UnsubscribeUpdate();
    counting = false;
    ProfileEvents::Get().moneyChanged.Remove({this, &MoneyCounter::OnProfileMoneyChanged});
    ManagedBehaviour::OnDisable();
}

// Jumps to the real amount and drops what was still to count. Outside a game it changes nothing.
void MoneyCounter::Refresh() {
    if (!GameFlags::IsInGame()) {
        return;
    }
    displayedMoney = CurrentMoney();
    moneyText->SetText(ValueTextFormatter::FormatMoney(displayedMoney));
    targetMoney = displayedMoney;
    pendingChange = 0;
}

void MoneyCounter::Stop(bool refresh) {
    UnsubscribeUpdate();
    if (refresh) {
        Refresh();
    }
    counting = false;
}

// The change is already part of the current money when this is called. With 1250 in hand after a
// gain of 250, the display starts from 1000 and counts to 1250.
void MoneyCounter::OnMoneyChanged(std::int32_t change, bool instant) {
    if (change == 0) {
        return;
    }
    const std::int32_t money = CurrentMoney();
    // No count here: the final amount is shown at once.
    if (instant || !GetGameObject().IsActiveInHierarchy()) {
        displayedMoney = targetMoney = money;
        moneyText->SetText(ValueTextFormatter::FormatMoney(money));
        StopAllCoroutines();
        waiting = false;
        return;
    }
    targetMoney = money;
    // A change that arrives during a count joins what is left of it. If 150 is still to count
    // towards 1250, the display stands at 1100; a loss of 100 then makes the money 1150 and the
    // rest 50, and the display still starts from 1100.
    pendingChange += change;
    // At 0 the money may have been cut off at the bottom, so the amount before it is not known.
    if (money != 0) {
        displayedMoney = money - pendingChange;
    }
    // Either way the earlier run is halted and the delay starts anew with the combined change.
    if (waiting) {
        StopAllCoroutines();
        waiting = false;
    } else if (counting) {
        UnsubscribeUpdate();
        counting = false;
    }
    // A count takes about a second of frames at the frame rate of the moment.
    const float perFrame = Time::UnscaledDeltaTime() * static_cast<float>(std::abs(pendingChange));
    // At a frame of 0.02 seconds a change of 5000 gives a step of 100, so 50 frames. A change of
    // 30 gives 0.6, raised to 1 so that the count always moves. The step stays fixed for the whole
    // count.
    step = static_cast<std::int32_t>(std::ceil(std::max(1.0f, perFrame)));
    waiting = true;
    state->savedPendingChange = pendingChange;
    StartCoroutine(ShowChangeThenCount());
}

Routine MoneyCounter::ShowChangeThenCount() {
    ShowChange();
    co_await RealSeconds(countDelay);
    // Only a loss has a sound here, and it plays when the count begins, not when the change is
    // first shown.
    if (pendingChange < 0) {
        PlayUISound(UISoundId::MoneySpent);
    }
    SubscribeUpdate(InterfaceRoot::UpdateChannel());
    waiting = false;
    counting = true;
}

void MoneyCounter::ShowChange() {
    textBuilder.clear();
    textBuilder += ValueTextFormatter::FormatMoney(pendingChange, MoneyColor::BySign);
    textBuilder += kChangeSeparator;
    textBuilder += ValueTextFormatter::FormatMoney(displayedMoney);
    moneyText->SetText(textBuilder);
}

void MoneyCounter::OnManagedUpdate() {
    // While the game is busy the count stands still but stays subscribed, and goes on afterwards.
    if (GameFlags::IsBusy()) {
        return;
    }
    // Each step moves the same amount from the pending change to the display, so their sum stays
    // the same. The tests on the display matter when the money was cut off at 0: from 100 with a
    // change of -500 and a step of 10, the display meets the target after ten steps with -400
    // still pending, and the count ends there.
    if (displayedMoney != targetMoney && pendingChange != 0 && displayedMoney >= 0 && std::abs(pendingChange) >= step) {
        if (pendingChange < 0) {
            pendingChange += step;
            displayedMoney -= step;
        } else {
            pendingChange -= step;
            displayedMoney += step;
        }
        ShowChange();
        state->savedPendingChange = pendingChange;
        return;
    }
    // What is left is less than a step: it is not counted but shown at once.
    UnsubscribeUpdate();
    // Takes the amount from the profile again, so the display ends on the real money whatever the
    // steps added up to.
    Refresh();
    counting = false;
    // Without this the next OnEnable would replay a count that has finished.
    state->savedPendingChange = 0;
}

void MoneyCounter::DescribeFields(FieldTable<MoneyCounter>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("moneyText", &MoneyCounter::moneyText);
    fields.Add("menuButton", &MoneyCounter::menuButton);
    fields.Add("countDelay", &MoneyCounter::countDelay);
}

SITEWORK_COMPONENT(MoneyCounter);

} // namespace sitework
