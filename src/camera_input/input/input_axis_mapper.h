/// The one place where gameplay reads the player's input: each named axis is the engine's axis (keys, a game
/// controller) plus the value that the on-screen controls wrote, saturating at -1 and 1; each key is the keyboard's
/// or a virtual press. While input is blocked every axis reads 0 and every key up; writing goes on.
#pragma once

#include "camera_input/input/virtual_axis.h"
#include "camera_input/input/virtual_key.h"
#include "machines/core/machine_input.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace sitework {

class InputAxisMapper final : public IMachineInput {
public:
    /// Asked on every read: whether the owner blocks input just now.
    using BlockedQuery = std::function<bool()>;

    explicit InputAxisMapper(BlockedQuery isInputBlocked) : isInputBlocked(std::move(isInputBlocked)) {}

    const std::map<std::string, VirtualAxis, std::less<>>& GetAxes() const { return axes; }
    const std::map<KeyCode, VirtualKey>& GetKeys() const { return keys; }
    bool HasAxis(std::string_view name) const { return axes.contains(name); }
    bool HasKey(KeyCode key) const { return keys.contains(key); }

    /// Asks the engine once whether it knows the name. A name already there keeps its entry and value.
    void AddAxis(VirtualAxis axis);
    void AddKey(VirtualKey key);
    /// False when it was not there.
    bool RemoveAxis(const VirtualAxis& axis);
    void RegisterAxis(std::string_view name) override { AddAxis(VirtualAxis(std::string(name))); }
    void UnregisterAxis(std::string_view name) override { RemoveAxis(VirtualAxis(std::string(name))); }
    bool RemoveKey(const VirtualKey& key);

    /// -1 to 1; negated when `inverted`. An unknown name is registered first.
    float GetAxis(std::string_view name, bool inverted = false) override;
    void SetVirtualAxis(std::string_view name, float value);

    void PressVirtualKey(KeyCode key);
    void ReleaseVirtualKey(KeyCode key);
    bool GetKey(KeyCode key);
    bool GetKeyDown(KeyCode key) override;
    bool GetKeyUp(KeyCode key) override;

private:
    bool IsBlocked() const;
    VirtualAxis& Axis(std::string_view name);
    VirtualKey& Key(KeyCode key);

    BlockedQuery isInputBlocked;
    std::map<std::string, VirtualAxis, std::less<>> axes;
    std::map<KeyCode, VirtualKey> keys;
};

} // namespace sitework
