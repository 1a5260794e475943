/// The window of the main menu in which the player picks one of the three save slots: a used slot leads to its
/// summary, an empty one to the set-up of a new company, and a long press on a used one to its management. It also
/// fills empty slots from prepared saves when the build asks for it.
#pragma once

#include "ui/windows/ui_window.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace sitework {

class AnimatedButton;
class CanvasGroup;
struct CloudCheckResultArgs;
struct CloudRestoreOfferArgs;
class GameObject;
class Graphic;
class MainMenuPanel;
class SlotInfoPanel;

class SaveSlotScreen : public UIWindow {
public:
    /// The panel whose windows this one leads to; found above it when not set.
    Ref<MainMenuPanel> menuPanel;
    /// Prepared saves, below the streaming-assets folder.
    static constexpr std::string_view kPreparedFolder = "saves";
    static constexpr std::string_view kPreparedSlotFolder = "saves/slots";
    static constexpr std::string_view kSaveFileName = "career.sav";
    /// A file of a prepared folder that is never copied into a slot.
    static constexpr std::string_view kIgnoredFile = "README";
    static constexpr std::string_view kStarterFolder = "starter";
    static constexpr std::string_view kFirstSlotFolder = "first";
    static constexpr std::string_view kSignedInKey = "services.signedIn";
    /// Palette colours of the sign-in icon.
    static constexpr int kSignedInColour = 14;
    static constexpr int kSignedOutColour = 1;

    std::array<Ref<AnimatedButton>, 3> slotButtons;
    std::array<Ref<SlotInfoPanel>, 3> slotPanels;
    Ref<CanvasGroup> slotAreaGroup;
    Ref<Graphic> signInIcon;
    Ref<AnimatedButton> cloudButton;
    Ref<GameObject> busySpinner;
    bool signedIn = false;
    /// From the cloud check's start until the folder's answer.
    bool cloudCheckRunning = false;

    void OnSlotClicked(int slot);
    void OnSlotLongPressed(int index);
    /// Fetches a company by its transfer code; a code that is not six letters and digits fetches nothing.
    /// False when the code was refused or nothing can fetch it here.
    static bool DownloadSlot(SaveSlotScreen& screen, int slot, std::string_view code);

    /// Looks into the cloud folder for copies of the slots, as the cloud button does.
    void CheckCloud();
    void StartCloudCheck();
    void EndCloudCheck();

    void ImportStarterSave(int slot);
    static void ImportSaveFile(int slot, std::string_view folderName);
    static void ImportSlotSaveFile(int slot);
    static void ImportSlotFolder(int slot);
    void ImportAllSlotFolders();

    static std::filesystem::path PreparedSavePath(std::string_view folderName);
    static std::filesystem::path PreparedSlotSavePath(int slot);
    static std::filesystem::path PreparedSlotFolderPath(int slot);

    static void DescribeFields(FieldTable<SaveSlotScreen>& fields);

protected:
    void Initialize() override;
    void Populate() override;
    void ClearContent() override;
    void OnClosed() override;
    void OnOpened() override;

private:
    void OnCloudCheckResult(const CloudCheckResultArgs& result);
    void OnCloudRestoreOffer(const CloudRestoreOfferArgs& offer);
    void OnContentShown();
    /// Slot 1 to 3 as a prepared folder names it.
    static std::string SlotName(int slot);
};

} // namespace sitework
