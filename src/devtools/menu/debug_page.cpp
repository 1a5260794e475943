// The base of every page of the developer menu: a window of its panel with a title, which the panel's header shows
// while the page is open.
#include "devtools/menu/debug_page.h"

#include "devtools/menu/debug_menu_panel.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void DebugPage::OnOpened() {
    if (const Ref<MenuPanel> owner = Owner()) {
        if (DebugMenuPanel* panel = dynamic_cast<DebugMenuPanel*>(owner.Get()); panel && panel->headerText) {
            panel->headerText->SetText(pageTitle);
        }
    }
    ReloadNow();
}

void DebugPage::DescribeFields(FieldTable<DebugPage>& fields) {
    fields.Inherit<UIWindow>();
    fields.Add("pageTitle", &DebugPage::pageTitle);
}

} // namespace sitework
