/// The action menu of the things in the world. A press and hold on an object shows it at the finger, and then opens
/// it with one button per action, pausing the game and hiding the HUD: the finger slides onto an entry and lets go to
/// run it, or lets go anywhere else and taps an entry; a tap beside the entries closes the menu. It knows no
/// machine or cargo: providers register their colliders with its registry and give it their entries.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/resources/enum_names.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sitework {

class AnimatedButton;
class CanvasGroup;
class Collider;
class ContextMenuButton;
struct PointerEventData;
class IContextMenuProvider;
class RectTransform;
class Text;
class UIStateAnimator;
struct ContextMenuEntry;

enum class ContextMenuState : std::int32_t { Closed = 0, Open = 1, Changing = 2, AtPoint = 3 };
SITEWORK_ENUM_NAMES(ContextMenuState, Closed, Open, Changing, AtPoint);

class ContextMenu : public ManagedBehaviour {
public:
    /// In a guided mask: every button but the guided ones is disabled.
    static constexpr std::int32_t kGuideDisablesOthers = 4096;
    static constexpr int kCaptionColor = 1;
    static constexpr int kLabelColor = 12;

    /// The first provider to register a collider keeps it.
    static void RegisterProvider(Ref<IContextMenuProvider> provider);
    /// Removes the provider's colliders, whoever holds them.
    static void UnregisterProvider(const IContextMenuProvider& provider);
    /// The provider of a collider; none when it has none.
    static Ref<IContextMenuProvider> FindProvider(const Collider& collider);
    /// Of the colliders under a finger, in the order of the ray: the first available provider, replaced only by a
    /// strictly higher priority.
    static Ref<IContextMenuProvider> PickProvider(std::span<const Ref<Collider>> hits);

    /// Stands the menu at a point of the popup layer, moved in from an edge as far as the ring and its caption need.
    void OpenAtScreenPosition(Vector2 point);
    void Open(Ref<IContextMenuProvider> provider);
    void Close();
    /// The finger lets go beside the entries: the one that opened the menu leaves it open for a tap on an entry, any
    /// other closes it.
    void ReleasePress(PointerEventData& event);
    void SetHighlightMask(std::int32_t mask) { highlightMask = mask; }
    void ClearHighlightMask(std::int32_t mask);
    std::int32_t HighlightMask() const { return highlightMask; }
    void NotifyHighlightUsed();
    void ShowCaption();
    void ShowEntryLabel(std::string_view label);
    /// Shown, the caption names the entry under the pointer, if any, else the provider.
    void SetCaptionVisible(bool visible);
    /// The entry that the pointer is over, or none; a caption shown later names it.
    void SetHoveredEntry(Ref<ContextMenuButton> entry) { hoveredEntry = entry; }
    Ref<ContextMenuButton> HoveredEntry() const { return hoveredEntry; }
    ContextMenuState State() const { return state; }
    /// Open, opening or standing at the finger: not closed nor on its way to closing.
    bool IsShown() const { return targetState != ContextMenuState::Closed; }
    Ref<IContextMenuProvider> Target() const { return target; }

    Ref<AnimatedButton> backdrop;
    std::vector<Ref<ContextMenuButton>> buttons;
    Ref<CanvasGroup> buttonGroup;
    Ref<UIStateAnimator> animator;
    Ref<CanvasGroup> captionGroup;
    Ref<Text> caption;

    static void DescribeFields(FieldTable<ContextMenu>& fields);

protected:
    void Start() override;

private:
    /// The point moved in until the ring and its caption lie inside the popup layer.
    Vector2 KeptOnScreen(Vector2 point) const;
    void SetState(ContextMenuState value);
    void OnStateReached();
    void ResetButtons();
    void BuildButtons(const std::vector<ContextMenuEntry>& entries);
    void TakeOverPress(PointerEventData& event);

    ContextMenuState state = ContextMenuState::Closed;
    ContextMenuState targetState = ContextMenuState::Closed;
    Ref<RectTransform> rectTransform;
    std::int32_t highlightMask = 0;
    Ref<IContextMenuProvider> target;
    Ref<ContextMenuButton> hoveredEntry;
    bool pausedByMenu = false;
    /// The finger of the long press that opened the menu is still down: its release runs the entry under it, if any,
    /// and otherwise leaves the menu open.
    bool openingPressHeld = false;
};

} // namespace sitework
