/// The content fields that the mission windows share, for their field tables.
#pragma once

#include "engine_api/canvas/image.h"
#include "engine_api/resources/field_table.h"
#include "screens/missions/mission_cargo_panel.h"
#include "screens/missions/mission_info_panel.h"
#include "screens/missions/mission_stage_row.h"
#include "screens/missions/mission_stages_window.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/animated_toggle.h"

namespace sitework {

// Window must be MissionStagesWindow or derive from it, since the members are taken through
// &Window. Only UIWindow is inherited in the table, so a window gets the shared content fields by
// calling this from its own DescribeFields.
template <class Window>
void MissionStagesWindow::DescribeStagesFields(FieldTable<Window>& fields) {
    // The template keyword is needed because the type of fields depends on Window.
    fields.template Inherit<UIWindow>();
    fields.Require("headerPanel", &Window::headerPanel);
    fields.Require("requirementsPanel", &Window::requirementsPanel);
    fields.Require("titleLabel", &Window::titleLabel);
    fields.Require("actionButton", &Window::actionButton);
    fields.Require("collapseButton", &Window::collapseButton);
    fields.Require("expandButton", &Window::expandButton);
    // Optional: MissionStagesWindow tests this toggle before each use.
    fields.Add("detailsToggle", &Window::detailsToggle);
    fields.Require("rowPrefab", &Window::rowPrefab);
    fields.Require("list", &Window::list);
    fields.Add("headerIcon", &Window::headerIcon);
    fields.Add("headerLabel", &Window::headerLabel);
}

} // namespace sitework
