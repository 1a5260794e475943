/// The checklist popup: a title over a picture of the time of day, a header picture and the company's logo, and a
/// list of lines that the player reveals one at a time with the continue buttons; after the last line the close
/// button shows. Its rows are pooled for the next checklist, and its pictures are loaded for as long as it shows.
#pragma once

#include "ui/popups/checklist_data.h"
#include "ui/popups/popup_view.h"

#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class AnimatedButton;
class ChecklistRow;
class Image;
class ScrollListView;
class Text;
class UIStateAnimator;

class ChecklistPopupView : public PopupView<ChecklistData> {
public:
    static constexpr std::string_view kDayBackground = "ui/popups/checklist_day";
    static constexpr std::string_view kNightBackground = "ui/popups/checklist_night";
    static constexpr std::string_view kHeaderPicture = "ui/icons/hard_hat";
    /// Palette colours: the title over the day and the night picture, a picture shown, and a picture cleared.
    static constexpr int kDarkTitleColour = 5;
    static constexpr int kShownColour = 1;
    static constexpr int kClearedColour = 11;

    void Initialize() override;
    void DoClose(bool keep) override;
    /// The next line while lines are left; otherwise the close with its animation.
    void OnContinue();
    void CloseAnimated();

    std::size_t GetShownCount() const { return shownCount; }
    const std::vector<Ref<ChecklistRow>>& GetShownRows() const { return shownRows; }
    const std::string& GetBackgroundPath() const { return backgroundPath; }

    Ref<Text> titleText;
    Ref<AnimatedButton> continueButton;
    Ref<AnimatedButton> closeButton;
    Ref<AnimatedButton> secondContinueButton;
    Ref<ScrollListView> lineList;
    Ref<ChecklistRow> rowTemplate;
    Ref<Image> headerImage;
    Ref<Image> logoImage;
    Ref<Image> backgroundImage;
    Ref<UIStateAnimator> animator;

    static void DescribeFields(FieldTable<ChecklistPopupView>& fields);

protected:
    void OnShow(const ChecklistData& record) override;

private:
    void ShowNextLine();
    void ClearLines();
    void ClearImages();
    void ClearBackground();
    void LoadBackground(std::string_view path);
    void LoadHeaderImages(std::string_view header, std::string_view logo);
    Routine LoadBackgroundRoutine();
    Routine LoadHeaderImagesRoutine();

    ChecklistData request;
    bool hasRequest = false;
    std::size_t shownCount = 0;
    std::string backgroundPath;
    std::string headerPath;
    std::string logoPath;
    /// Hidden rows wait here for the next checklist; the last one hidden is the first one taken.
    std::vector<Ref<ChecklistRow>> rowPool;
    std::vector<Ref<ChecklistRow>> shownRows;
    Coroutine backgroundRoutine;
    Coroutine imagesRoutine;
};

} // namespace sitework
