/// What the interface tests share: an interface host that steps the widgets on a manager of its own, counts pauses
/// and covers, and a canvas on a screen of known size.
#pragma once

#include "data/config/game_flags.h"
#include "data/localization/localization_manager.h"
#include "engine/input/input_event.h"
#include "engine_api/canvas/canvas.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/resources/field_table.h"
#include "foundation/core/manager.h"
#include "support/pointer_test.h"
#include "ui/canvas/interface_root.h"
#include "ui/icons/icon_id.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"
#include "ui/sound/ui_sound_player.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace sitework::test {

class TestInterfaceHost : public Manager<TestInterfaceHost>, public IInterfaceHost, public IUISoundPlayer {
public:
    Ref<IUpdateChannel> GetUpdateChannel() override { return Ref<IUpdateChannel>(this); }
    Ref<ILateUpdateChannel> GetLateUpdateChannel() override {
        return offersLateChannel ? Ref<ILateUpdateChannel>(this) : Ref<ILateUpdateChannel>();
    }
    std::shared_ptr<Sprite> GetSprite(IconId) override { return nullptr; }
    bool SetGamePaused(bool value) override {
        const bool changed = paused != value;
        paused = value;
        return changed;
    }
    void CoverForModal(bool value) override { covers.push_back(value); }
    void PlayUISound(UISoundId id) override { sounds.push_back(id); }
    void SetHudVisible(bool visible) override { hudVisible = visible; }
    bool SetCameraControlEnabled(bool enabled) override {
        const bool changed = cameraControl != enabled;
        cameraControl = enabled;
        return changed;
    }
    bool IsDaytime() override { return daytime; }

    bool paused = false;
    bool hudVisible = true;
    bool cameraControl = true;
    bool daytime = true;
    /// The game's own interface offers no late channel; a test can take it away in the same way.
    bool offersLateChannel = true;
    std::vector<bool> covers;
    std::vector<UISoundId> sounds;
};

class UITest : public PointerTest {
protected:
    UITest() { RestartOnScreen(1136, 640); }

    /// A fresh engine on a screen of that size, with the texts and an interface host.
    void RestartOnScreen(int width, int height) {
        settings.width = width;
        settings.height = height;
        RestartEngine();
        GameFlags::Set(0);
        LocalizationManager::LoadTexts(true);
        host = &GameObject::Create("Interface").AddComponent<TestInterfaceHost>();
        InterfaceRoot::SetHost(Ref<IInterfaceHost>(host));
        SetUISoundPlayer(Ref<IUISoundPlayer>(host));
        RunFrames(2);
    }

    GameObject& Find(GameObject& root, std::string_view path) {
        const Ref<Transform> found = root.GetTransform().Find(path);
        if (!found) {
            throw std::runtime_error(fmt::format("nothing at {}", path));
        }
        return found->GetGameObject();
    }

    /// Moves onto the object, presses, holds for `seconds` and lets go.
    void Tap(GameObject& object, double seconds = 0) {
        MoveTo(CenterOf(RectTransform::Of(object)));
        RunFrames();
        Press();
        RunFrames();
        if (seconds > 0) {
            RunSeconds(seconds);
        }
        Release();
        RunFrames();
    }

    TestInterfaceHost* host = nullptr;
};

/// The texts of the notices shown so far and waiting, the oldest first.
inline std::vector<std::string> ToastTexts() {
    std::vector<std::string> texts;
    for (const ToastData& toast : PopupManager::Instance()->toastView->Queue()) {
        texts.push_back(toast.text);
    }
    return texts;
}

} // namespace sitework::test
