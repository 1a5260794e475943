/// The way into the jobs from the career menu: one large tile leads to the offers by category, the other to the
/// loans that pay for the machines a job needs. Both wait while the introductory mission runs.
#pragma once

#include "ui/windows/ui_window.h"

namespace sitework {

class ImageTileButton;

class MissionHubWindow final : public UIWindow {
public:
    static constexpr std::int32_t kOffersWindow = 25;
    static constexpr std::int32_t kLoansWindow = 24;

    Ref<ImageTileButton> offersTile;
    Ref<ImageTileButton> loansTile;

    static void DescribeFields(FieldTable<MissionHubWindow>& fields);

protected:
    void Initialize() override;
    void Populate() override;
    void OnClosed() override;

private:
    void Show(std::int32_t windowId);
};

} // namespace sitework
