// The career menu's window of the finance statements: page 0 is the running period with the running costs its statement
// will book, the later pages the closed statements, newest first.
#include "screens/career/finance_statement_window.h"

#include "career/finance/statement_period.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "screens/career/statement_row.h"
#include "texts/career.h"
#include "ui/controls/animated_button.h"
#include "ui/widgets/scroll_list_view.h"
#include "ui/windows/window_picture.h"

#include <algorithm>
#include <cstdlib>

namespace sitework {

namespace {
// Shows one ledger at a time, chosen by a page number that the window keeps between fills. A
// request made through RequestPage waits in a static until the next Populate adds it to that page
// and resets it, while Step moves the page directly and reloads. Populate copies or computes the
// ledger into `statement`, from which the balance, the rows and the title are then read. Rows are
// built anew at each fill, so their opened state lives in `rowExpanded`, which SetRowExpanded
// updates.
EngineStatic<std::int32_t> requestedPage;
} // namespace

void FinanceStatementWindow::RequestPage(std::int32_t pages) {
    *requestedPage = pages;
}

std::int32_t FinanceStatementWindow::RequestedPage() {
    return *requestedPage;
}

// Entry 0 of the history takes up page 0 but is not read there, since that page is computed. A
// history of 4 entries therefore gives pages 0 to 3, of which 1 to 3 show the entries of the same
// index. An empty history still counts as one page, which keeps the upper bound of the clamps at 0
// or more.
std::int32_t FinanceStatementWindow::PageCount() const {
    const auto& history = SaveSlotManager::GetCurrentGameState().GetData().GetLedgerHistory();
    return std::max<std::int32_t>(1, static_cast<std::int32_t>(history.size()));
}

// The index is the category's position in kCategoryKinds, as Populate passed it to the row. Any
// other index is ignored.
void FinanceStatementWindow::SetRowExpanded(std::int32_t index, bool value) {
    if (index >= 0 && index < static_cast<std::int32_t>(rowExpanded.size())) {
        rowExpanded[static_cast<std::size_t>(index)] = value;
    }
}

void FinanceStatementWindow::Initialize() {
    rowList->Initialize();
    nextButton->GetClickEvent().Add({this, &FinanceStatementWindow::ShowNextPage});
    previousButton->GetClickEvent().Add({this, &FinanceStatementWindow::ShowPreviousPage});
}

void FinanceStatementWindow::Populate() {
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    const auto& history = profile.GetData().GetLedgerHistory();
    const std::int32_t pages = PageCount();
    // The request counts from the page shown last, and its sign is dropped. With 3 pages, page 0
    // and a request of 1 give page 1, and a request of 5 stops at page 2. The clamp also brings
    // back a remembered page that the current history no longer reaches.
    page = std::clamp(page + std::abs(*requestedPage), 0, pages - 1);
    nextButton->SetEnabled(page < pages - 1);
    previousButton->SetEnabled(page > 0);
    if (picture) {
        picture->Load();
    }
    if (page == 0) {
        statement = StatementPeriod::BookRunningCosts(profile);
    } else {
        statement = history[static_cast<std::size_t>(page)];
    }
    // Works on the window's own ledger, not on the entry in the history, and has to come before
    // the balance is read.
    statement.Recalculate();
    balanceLabel->SetText(ValueTextFormatter::FormatMoney(statement.GetBalance(), MoneyColor::BySign));
    // One index serves kCategoryKinds, rowExpanded and categoryTextIds, so the three must keep the
    // same order. A category without bookings still gets its row, with an empty list of items.
    for (std::size_t i = 0; i < kCategoryKinds.size(); ++i) {
        std::vector<StatementRow::Item> items;
        for (const LedgerEntry& entry : statement.GetEntriesOfKind(kCategoryKinds[i])) {
            items.push_back({entry.GetCategoryText(), entry.GetAmount()});
        }
        const Ref<GameObject> made =
            Instantiate(Ref<GameObject>(&rowPrefab->GetGameObject()), rowPrefab->GetTransform().Parent());
        made->SetName("Category " + std::to_string(i + 1));
        const Ref<StatementRow> row = made->GetComponent<StatementRow>();
        // Restores what the player had opened, and is set first so that it is in place when Setup
        // runs.
        row->expanded = rowExpanded[i];
        row->Setup(static_cast<std::int32_t>(i), Localization::GetText(static_cast<TextId>(categoryTextIds[i])), items,
                   Ref<IStatementRowsOwner>(this));
        rowList->AddItem(made->GetComponent<RectTransform>(), true);
        made->SetActive(true);
        rows.push_back(row);
    }
    // Reads both `page` and `statement`, so it can only follow once they are chosen.
    ShowTitle();
    *requestedPage = 0;
}

void FinanceStatementWindow::ShowTitle() {
    if (page == 0) {
        titleLabel->SetText(Localization::GetText(text::kStatementRunningTitle));
        return;
    }
    titleLabel->SetText(Localization::GetText(text::kStatementClosedTitle) + std::string(kTitleSeparator) +
                        std::to_string(statement.GetPeriodNumber()));
}

// A step past either end stays on the same page, such as -1 from page 0, but still reloads.
void FinanceStatementWindow::Step(std::int32_t delta) {
    page = std::clamp(page + delta, 0, PageCount() - 1);
    Reload(true);
}

void FinanceStatementWindow::ClearContent() {
    // Nothing is pooled here: the references are let go before the list is cleared, and the next
    // fill instantiates new rows.
    rows.clear();
    rowList->Clear(true);
    if (picture) {
        picture->Unload();
    }
}

void FinanceStatementWindow::DescribeFields(FieldTable<FinanceStatementWindow>& fields) {
    fields.Inherit<UIWindow>();
    fields.Add("categoryTextIds", &FinanceStatementWindow::categoryTextIds);
    fields.Require("titleLabel", &FinanceStatementWindow::titleLabel);
    fields.Require("balanceLabel", &FinanceStatementWindow::balanceLabel);
    fields.Require("nextButton", &FinanceStatementWindow::nextButton);
    fields.Require("previousButton", &FinanceStatementWindow::previousButton);
    fields.Require("rowPrefab", &FinanceStatementWindow::rowPrefab);
    fields.Require("rowList", &FinanceStatementWindow::rowList);
    fields.Add("picture", &FinanceStatementWindow::picture);
}

SITEWORK_COMPONENT(FinanceStatementWindow);

} // namespace sitework
