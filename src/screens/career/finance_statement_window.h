/// The career menu's window of the finance statements: page 0 is the running period with the running costs its
/// statement will book, the later pages the closed statements, newest first. Each page shows its balance and a row
/// for income, expenses and running costs that opens to the bookings.
#pragma once

#include "career/finance/finance_ledger.h"
#include "screens/career/i_statement_rows_owner.h"
#include "ui/windows/ui_window.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sitework {

class AnimatedButton;
class ScrollListView;
class StatementRow;
class Text;
class WindowPicture;

class FinanceStatementWindow final : public UIWindow, public IStatementRowsOwner {
public:
    std::array<std::int32_t, 3> categoryTextIds{7817, 7818, 7819};
    /// Income, expense and running cost; recurring income has no row.
    static constexpr std::array<LedgerKind, 3> kCategoryKinds{LedgerKind::Income, LedgerKind::Expense,
                                                              LedgerKind::RecurringExpense};
    static constexpr std::string_view kTitleSeparator = " ";

    Ref<Text> titleLabel;
    Ref<Text> balanceLabel;
    Ref<AnimatedButton> nextButton;
    Ref<AnimatedButton> previousButton;
    Ref<StatementRow> rowPrefab;
    Ref<ScrollListView> rowList;
    Ref<WindowPicture> picture;

    /// Pages on by this many at the next opening of any statement window; the statement's popup sets it.
    static void RequestPage(std::int32_t pages);
    static std::int32_t RequestedPage();

    void ShowNextPage() { Step(+1); }
    void ShowPreviousPage() { Step(-1); }
    void SetRowExpanded(std::int32_t index, bool value) override;
    std::int32_t GetPage() const { return page; }
    std::int32_t PageCount() const;
    const FinanceLedger& GetStatement() const { return statement; }

    static void DescribeFields(FieldTable<FinanceStatementWindow>& fields);

protected:
    void Initialize() override;
    void Populate() override;
    void ClearContent() override;

private:
    void Step(std::int32_t delta);
    void ShowTitle();

    std::int32_t page = 0;
    FinanceLedger statement;
    std::array<bool, 3> rowExpanded{};
    std::vector<Ref<StatementRow>> rows;
};

} // namespace sitework
