// The developer's windows over the game: a tool window that opens the others, the game's log with its levels, the
// profiling timers, a strip chart of the frame's cost and the scene's information bar.
#include "devtools/panels/developer_tools.h"

#include "data/ini/ini_settings.h"
#include "devtools/log/log_file_writer.h"
#include "devtools/panels/info_panel_gui.h"
#include "devtools/panels/shader_toggle.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sitework {
namespace {

// Builds four draggable windows once in Awake and then runs on two paths. Update times the frame,
// feeds the chart and refreshes the timers and the log; OnGUI, called by the layer that lives
// while the component is enabled, places the windows on its first call and draws those whose
// toggle is on. The toggles, sliders and filter hold the settings, which the two paths mostly read
// directly; log controls set logDirty instead to have the list rebuilt. Three samplers, frame,
// game and panels, supply the timings.
constexpr float kRowHeight = 24;
/// Points between the windows and the screen's edge, and between two windows.
constexpr float kScreenMargin = 12;
constexpr float kWindowGap = 12;
/// Points between the log and the timers beside it on a wide screen.
constexpr float kBesideLogGap = 10;
/// From this width of the screen on, the timers and the chart stand beside the log rather than below it.
constexpr float kWideScreenWidth = 1100;
constexpr float kLogWidth = 520;
/// The share of the screen's height that the log takes.
constexpr float kLogHeightShare = 0.55f;
constexpr float kProfilingHeight = 150;
/// The timers' width below the log on a tall screen; beside it they take the rest of the width.
constexpr float kTallProfilingWidth = 360;
constexpr float kGraphHeight = 260;
// Only the newest matching entries become labels, which bounds the cost of rebuilding the list.
constexpr int kShownLogLines = 200;
// New log entries alone rebuild the list at most once in this many frames; a changed filter or
// level does not wait.
constexpr int kLogRefreshFrames = 10;
constexpr int kProfilingRefreshFrames = 15;
constexpr float kSampleInterval = 1.0f / 30.0f;
constexpr float kChartWindowSeconds = 60;

GuiStylePtr SmallLabel() {
    // The style is a copy, so the skin's own label keeps its size. It is made on first use and
    // shared, so a change to it would show in all the small labels.
    static const GuiStylePtr style = [] {
        auto made = std::make_shared<GuiStyle>(*Gui::skin().label);
        made->fontSize = 13;
        return made;
    }();
    return style;
}

std::string_view LevelColour(LogType type) {
    switch (type) {
    case LogType::Warning: return "#FFC857";
    case LogType::Info: return "#9FB4C8";
    // Every type other than Warning and Info takes the error colour, which matches RefreshLog,
    // where the same types count as errors.
    default: return "#FF6B6B";
    }
}

/// Rich text turns a stray tag of the message into markup; its brackets are shown as they are.
std::string Plain(std::string_view text) {
    // A message "load <b> failed" followed by a line break and a trace becomes "load (b) failed".
    std::string plain;
    for (char c : text) {
        if (c == '\n') {
            break; // the first line of a message with a trace
        }
        plain += c == '<' ? '(' : c == '>' ? ')' : c;
    }
    return plain;
}

// Returns the same control it was given, so that a control can be made, sized and added in one
// expression.
template <class Control>
std::shared_ptr<Control> Sized(std::shared_ptr<Control> control, float width, float height) {
    control->SetWidth(width);
    control->SetHeight(height);
    return control;
}

} // namespace

/// The strip chart as a control of its window: it draws the chart over its bounds.
class DeveloperTools::GraphControl : public GuiControl {
public:
    explicit GraphControl(std::shared_ptr<devtools::DataGraphView> chart) : chart(std::move(chart)) {}

protected:
    void OnDraw() override {
        const Rect& b = Bounds();
        // The frame is taken from the chart and only its place and size are changed, so the
        // background and opacity set in BuildGraphWindow stay. The size does not go below 40 by
        // 40, however small the window gets.
        devtools::GraphFrame frame = chart->Frame();
        frame.x = static_cast<int>(b.x);
        frame.y = static_cast<int>(b.y);
        frame.width = std::max(40, static_cast<int>(b.width));
        frame.height = std::max(40, static_cast<int>(b.height));
        chart->SetFrame(frame);
        chart->Draw();
        chart->DrawLabel(SmallLabel());
    }

private:
    std::shared_ptr<devtools::DataGraphView> chart;
};

// A missing setting counts as off, and so does one that cannot be read: the exception ends here
// and does not stop the game's start.
bool DeveloperTools::IsEnabled() {
    try {
        return IniSettings::GetBool(kSettingsSection, kSettingsKey, false);
    } catch (const std::exception& error) {
        // A mistyped switch leaves the game as a player has it.
        Log::Warning("The developer tools stay off: {}", error.what());
        return false;
    }
}

Ref<DeveloperTools> DeveloperTools::StartIfEnabled() {
    if (!IsEnabled()) {
        return {};
    }
    GameObject& object = GameObject::Create("Developer Tools");
    // The object is kept across scene loads, so the windows and the collected timings outlast a
    // change of scene.
    DontDestroyOnLoad(object);
    return &object.AddComponent<DeveloperTools>();
}

void DeveloperTools::DescribeFields(FieldTable<DeveloperTools>&) {}
SITEWORK_COMPONENT(DeveloperTools);

std::shared_ptr<GuiWindow> DeveloperTools::MakeWindow(std::string title, Rect rect) {
    // The title is copied here and moved on the next line; the other way round the window would be
    // built with an emptied string.
    auto window = std::make_shared<GuiWindow>(title);
    window->Title = GuiContent(std::move(title));
    window->Draggable = true;
    window->SetBoundsRect(rect);
    return window;
}

void DeveloperTools::Awake() {
    // The log is kept from here on, so that the log window shows what came before it was opened too.
    LogFileWriter::Instance();
    BuildToolsWindow();
    BuildLogWindow();
    BuildProfilingWindow();
    BuildGraphWindow();
}

void DeveloperTools::BuildToolsWindow() {
    tools = MakeWindow("Developer", {12, 12, 210, 224});
    auto stack = tools->Content().Add(std::make_shared<GuiStackPanel>());
    stack->SetPadding(GuiEdges(8, 6));
    // The name is both the caption and the key that ShowWindow compares. The value is set before a
    // caller can add a handler, so the starting value triggers nothing.
    const auto toggle = [&](const char* name, bool on) {
        auto made = stack->Add(Sized(std::make_shared<GuiToggle>(name), 190, kRowHeight));
        made->SetName(name);
        made->SetValue(on);
        return made;
    };
    logToggle = toggle("Log", true);
    profilingToggle = toggle("Profiling", false);
    graphToggle = toggle("Graph", false);
    infoToggle = toggle("Info bar", false);
    // This toggle and the traffic shading need a handler because they create something; the three
    // above are simply read each time the windows are updated or drawn.
    infoToggle->ValueChanged.Add([this](GuiControl&) { SetInfoBar(infoToggle->Value()); });
    shadingToggle = toggle("Traffic shading", false);
    shadingToggle->ValueChanged.Add([this](GuiControl&) { SetTrafficShading(shadingToggle->Value()); });
    opacityLabel = stack->Add(Sized(std::make_shared<GuiLabel>("Opacity 100 %"), 190, 22));
    opacityLabel->SetMargin({0, 6, 0, 0});
    opacity = stack->Add(Sized(std::make_shared<GuiValueSlider>(), 190, 22));
    opacity->SetName("Opacity");
    // The minimum of 30 keeps this window visible enough to find the slider again, as the opacity
    // applies to the tool window too.
    opacity->SetMinimum(30);
    opacity->SetMaximum(100);
    opacity->SetValue(100);
    opacity->ValueChanged.Add(
        [this](GuiControl&) { opacityLabel->Content.text = fmt::format("Opacity {:.0f} %", opacity->Value()); });
}

void DeveloperTools::BuildLogWindow() {
    log = MakeWindow("Log", {234, 12, 520, 320});
    GuiGridPanel& grid = log->Content();
    grid.SetPadding(GuiEdges(6, 4));
    grid.RowDefinitions().Add(GuiLengthUnit::Fixed, 28);
    grid.RowDefinitions().Add(GuiLengthUnit::Fixed, 28);
    // The list takes the height that the three fixed rows, 28 + 28 + 20 points, leave over, so it
    // grows with the window.
    grid.RowDefinitions().Add(GuiLengthUnit::Proportional, 1);
    grid.RowDefinitions().Add(GuiLengthUnit::Fixed, 20);

    auto levels = grid.Add(std::make_shared<GuiStackPanel>());
    levels->SetOrientation(GuiOrientation::Horizontal);
    const auto level = [&](const char* name) {
        auto made = levels->Add(Sized(std::make_shared<GuiToggle>(name), 108, kRowHeight));
        made->SetName(name);
        made->SetValue(true);
        // The handler only marks the list; RefreshLog rebuilds it in the next Update, once,
        // however many controls changed.
        made->ValueChanged.Add([this](GuiControl&) { logDirty = true; });
        return made;
    };
    showInfo = level("Info");
    showWarnings = level("Warnings");
    showErrors = level("Errors");
    auto clear = levels->Add(Sized(std::make_shared<GuiButton>("Clear"), 80, kRowHeight));
    clear->SetName("Clear");
    clear->SetMargin({12, 0, 0, 0});
    clear->Click.Add([this](GuiControl&) {
        LogFileWriter::Instance().Clear();
        logDirty = true;
    });

    auto filterRow = grid.Add(std::make_shared<GuiStackPanel>());
    filterRow->SetOrientation(GuiOrientation::Horizontal);
    filterRow->SetRow(1);
    filterRow->Add(Sized(std::make_shared<GuiLabel>("Filter"), 52, kRowHeight));
    filter = filterRow->Add(Sized(std::make_shared<GuiTextField>(), 300, kRowHeight));
    filter->SetName("Filter");
    filter->MaxLength = 60;
    filter->SetStyle(Gui::skin().textField);
    filter->TextChanged.Add([this](GuiControl&) { logDirty = true; });

    lines = grid.Add(std::make_shared<GuiListBox>());
    lines->SetRow(2);
    lines->SetBackgroundVisible(true);
    // The box style is copied before its colours change, so other boxes drawn with the skin are
    // not affected.
    auto chosen = std::make_shared<GuiStyle>(*Gui::skin().box);
    chosen->normal.background = {0.16f, 0.47f, 0.78f, 0.45f};
    chosen->normal.border = {0.35f, 0.7f, 1.0f, 0.8f};
    lines->SelectionStyle = chosen;
    lines->SetPadding(GuiEdges(2));
    logStatus = grid.Add(std::make_shared<GuiLabel>());
    logStatus->SetRow(3);
    logStatus->SetStyle(SmallLabel());
}

void DeveloperTools::BuildProfilingWindow() {
    profiling = MakeWindow("Profiling", {766, 12, 358, 150});
    auto stack = profiling->Content().Add(std::make_shared<GuiStackPanel>());
    stack->SetPadding(GuiEdges(8, 6));
    // Three labels are for the samplers and the fourth for the note on the averaging.
    // RefreshProfiling uses these indices, and lastReadings has one entry for each sampler.
    for (int i = 0; i < 4; ++i) {
        timerLabels.push_back(stack->Add(Sized(std::make_shared<GuiLabel>("Measuring..."), 340, 24)));
        timerLabels.back()->SetStyle(SmallLabel());
    }
    lastReadings.resize(3);
}

void DeveloperTools::BuildGraphWindow() {
    graph = MakeWindow("Graph", {766, 174, 358, 260});
    GuiGridPanel& grid = graph->Content();
    grid.SetPadding(GuiEdges(6, 4));
    grid.RowDefinitions().Add(GuiLengthUnit::Proportional, 1);
    grid.RowDefinitions().Add(GuiLengthUnit::Fixed, 30);
    devtools::GraphFrame frame;
    frame.background = {0.02f, 0.03f, 0.04f, 1};
    frame.opacity = 0.9f;
    chart = std::make_shared<devtools::DataGraphView>(frame, kChartWindowSeconds, kSampleInterval);
    chart->gridB.step = {5, 5};
    chart->dotGrid.step = {1, 1};
    chart->SetViewRect(0, -0.5f, 10, 12.5f);
    frameChannel = &chart->AddChannel("Frame (ms)", 1.0f, 0.62f, 0.25f, 1, 0.5f);
    // The two scales bring unlike costs to one height: 40 ms * 0.25 and 4 ms * 2.5 both give 10.
    frameChannel->scale = 0.25f; // 40 ms at the top
    frameChannel->labelLine = 4.2f;
    frameChannel->numberFormat = "{:.1f} ms";
    panelsChannel = &chart->AddChannel("Panels (ms)", 0.35f, 0.85f, 1.0f, 1, 0.5f);
    panelsChannel->scale = 2.5f; // 4 ms at the top
    panelsChannel->labelLine = 3;
    panelsChannel->numberFormat = "{:.2f} ms";
    grid.Add(std::make_shared<GraphControl>(chart));

    auto row = grid.Add(std::make_shared<GuiStackPanel>());
    row->SetOrientation(GuiOrientation::Horizontal);
    row->SetRow(1);
    row->Add(Sized(std::make_shared<GuiLabel>("Span"), 48, 26));
    span = row->Add(Sized(std::make_shared<GuiValueSlider>(), 200, 26));
    span->SetName("Span");
    span->SetMinimum(2);
    span->SetMaximum(30);
    span->SetValue(10);
    span->ValueChanged.Add([this](GuiControl&) {
        // The right edge stays and the left one moves, so the newest samples remain in view. A
        // view from 20 to 30 with the span set to 5 becomes 25 to 30.
        const Rect view = chart->GetViewRect();
        chart->SetViewRect(view.XMax() - span->Value(), view.y, span->Value(), view.height);
    });
}

void DeveloperTools::OnEnable() {
    // The callback captures this component, so OnDisable drops the layer first.
    layer = std::make_unique<GuiLayer>(kLayerDepth, [this] { OnGUI(); });
}

void DeveloperTools::OnDisable() {
    layer.reset();
    // A frame left open is closed here and the flag cleared; otherwise the next Update would end
    // it a second time or count the whole pause as one frame.
    if (frameRunning) {
        frame.End();
        frameRunning = false;
    }
}

void DeveloperTools::Update() {
    // The frame timer runs from one Update to the next and so covers the whole frame, drawing
    // included, while the game timer covers this method only. The first Update has nothing to end.
    if (frameRunning) {
        frame.End();
    }
    frame.Begin();
    frameRunning = true;
    game.Begin();

    // Hidden windows are updated too; the toggles decide only about drawing.
    for (const auto& window : {tools, log, profiling, graph}) {
        window->Update();
    }
    // Keys move through the focused list and its neighbours, as a pad would.
    GuiInputState keys;
    // Keys go to the log window alone, and only while it is shown.
    if (keys.Read() && keys.key != GuiInputState::Key::None && logToggle->Value()) {
        log->HandleCommand(keys.ToCommand(), false);
    }

    const double frameElapsed = frame.Elapsed();
    const double panelsElapsed = panels.Elapsed();
    // The timers give running totals, so a sample is the difference to the last one: 1016 after
    // 1000 is a frame of 16 ms. The first reading has nothing to compare with and would show the
    // whole total as a spike, so it is only stored.
    if (lastFrameElapsed > 0) {
        frameChannel->AddSample(static_cast<float>(frameElapsed - lastFrameElapsed));
        panelsChannel->AddSample(static_cast<float>(panelsElapsed - lastPanelsElapsed));
        chart->FollowLatest();
    }
    lastFrameElapsed = frameElapsed;
    lastPanelsElapsed = panelsElapsed;

    if (++framesSinceReading >= kProfilingRefreshFrames) {
        RefreshProfiling();
    }
    RefreshLog(false);
    game.End();
}

void DeveloperTools::RefreshProfiling() {
    // The order must stay that of lastReadings and timerLabels, which share the index; index 0,
    // the frame, has its own wording.
    const std::array<ProfileSampler*, 3> samplers{&frame, &game, &panels};
    const double frames = framesSinceReading;
    for (std::size_t i = 0; i < samplers.size(); ++i) {
        const ProfileSampler& sampler = *samplers[i];
        Reading now{sampler.Elapsed(), sampler.SelfTime(), sampler.CallCount()};
        Reading& before = lastReadings[i];
        // The growth since the last reading is divided by the frames between: 240 ms over 15
        // frames shows as 16.00 ms. Update calls this with at least kProfilingRefreshFrames
        // counted, so the divisor is not zero.
        const double total = (now.elapsed - before.elapsed) / frames;
        const double self = (now.self - before.self) / frames;
        const double calls = (now.calls - before.calls) / frames;
        timerLabels[i]->Content.text =
            i == 0 ? fmt::format("{}: {:.2f} ms, {:.2f} ms of its own", sampler.Name(), total, self)
                   : fmt::format("{}: {:.3f} ms, {:.0f} {} a frame", sampler.Name(), total, calls,
                                 std::lround(calls) == 1 ? "call" : "calls");
        before = now;
    }
    timerLabels[3]->Content.text = fmt::format("Each the mean of the last {} frames", framesSinceReading);
    framesSinceReading = 0;
}

void DeveloperTools::RefreshLog(bool force) {
    ++framesSinceLog;
    LogFileWriter& writer = LogFileWriter::Instance();
    // The list is left alone unless it is forced, marked dirty, or both conditions hold: the
    // writer has a new revision and enough frames have passed. An entry that arrives on the third
    // frame after a rebuild therefore waits until the tenth.
    if (!force && !logDirty && (writer.Revision() == shownRevision || framesSinceLog < kLogRefreshFrames)) {
        return;
    }
    framesSinceLog = 0;
    shownRevision = writer.Revision();
    logDirty = false;
    // This local vector must live to the end of the method, because shown holds pointers into it.
    const std::vector<LogEntry> entries = writer.Entries();
    const std::string& wanted = filter->Text();
    std::vector<const LogEntry*> shown;
    int counts[3] = {0, 0, 0};
    for (const LogEntry& entry : entries) {
        const int level = entry.type == LogType::Info ? 0 : entry.type == LogType::Warning ? 1 : 2;
        // Entries are counted before the filters apply, so the status line gives the totals of
        // each level even while that level is hidden.
        ++counts[level];
        const bool levelShown = level == 0   ? showInfo->Value()
                                : level == 1 ? showWarnings->Value()
                                             : showErrors->Value();
        // The filter text is matched with its case, and against the whole message, including the
        // lines after the first that the list does not show.
        if (levelShown && (wanted.empty() || entry.message.find(wanted) != std::string::npos)) {
            shown.push_back(&entry);
        }
    }
    const std::size_t from = shown.size() > kShownLogLines ? shown.size() - kShownLogLines : 0;
    // This has to be read before the list is emptied, since clearing changes the content's height.
    // Four points of tolerance count as the end: at a scroll of 297 with 100 visible of 400, 397
    // is past 396.
    const bool atEnd = lines->ScrollY() + lines->Bounds().height >= lines->ContentExtent().height - 4;
    lines->Items().Clear();
    for (std::size_t i = from; i < shown.size(); ++i) {
        const LogEntry& entry = *shown[i];
        // The first three characters of the time are cut off to keep the line short.
        std::string text = fmt::format("<color={}>{}</color>  {}  {}", LevelColour(entry.type),
                                       LogEntry::TypeName(entry.type), entry.time.substr(3), Plain(entry.message));
        if (entry.repeatCount > 1) {
            text += fmt::format("  (x{})", entry.repeatCount);
        }
        auto line = lines->Add(Sized(std::make_shared<GuiLabel>(std::move(text)), 300, 18));
        line->SetStyle(SmallLabel());
        line->SetName(fmt::format("Line {}", i - from + 1));
    }
    logStatus->Content.text =
        fmt::format("{} shown of {}: {} info, {} warnings, {} errors{}", shown.size() - from, entries.size(), counts[0],
                    counts[1], counts[2], writer.IsWritingFile() ? "" : " (not written to a file)");
    if (atEnd) {
        lines->SetScrollY(1e6f); // the newest stays in view while the list was at its end
    }
}

// The bar is created when first switched on; after that the same component is enabled and
// disabled. Switching it off before it exists does nothing.
void DeveloperTools::SetInfoBar(bool on) {
    if (on && !infoBar) {
        infoBar = &GetGameObject().AddComponent<InfoPanelGui>();
    } else if (infoBar) {
        infoBar->SetEnabled(on);
    }
}

// Unlike the information bar, the shading object is made anew each time. If no object or component
// comes of it, shading stays empty and the next switching on tries again.
void DeveloperTools::SetTrafficShading(bool on) {
    if (on && !shading) {
        const Ref<GameObject> made = Instantiate(Resources::LoadPrefab(kTrafficShadingPrefab), &GetTransform());
        shading = made ? made->GetComponent<ShaderToggle>() : Ref<ShaderToggle>();
    } else if (!on && shading) {
        // Apply is called while the component is still there; then the object is destroyed and the
        // Ref emptied, so that switching on again makes a new one.
        shading->Apply(true);
        Destroy(&shading->GetGameObject());
        shading = {};
    }
}

void DeveloperTools::Place(Vector2 screen) {
    placed = true;
    // The log over the middle of the screen, the timers and the chart beside it on a wide screen and below it on a
    // tall one.
    const Rect logRect{std::round((screen.x - kLogWidth) * 0.5f), kScreenMargin, kLogWidth,
                       std::round(screen.y * kLogHeightShare)};
    log->SetBoundsRect(logRect);
    if (screen.x >= kWideScreenWidth) {
        const float x = logRect.XMax() + kBesideLogGap;
        const float width = screen.x - x - kScreenMargin;
        profiling->SetBoundsRect({x, kScreenMargin, width, kProfilingHeight});
        graph->SetBoundsRect({x, kScreenMargin + kProfilingHeight + kWindowGap, width, kGraphHeight});
    } else {
        // On a screen of 1000 by 800 the log ends at 12 + 440 = 452, so both windows start at 464.
        // The timers take 12 to 372 across, and the chart starts at 384 with a width of 604.
        const float y = logRect.YMax() + kWindowGap;
        profiling->SetBoundsRect({kScreenMargin, y, kTallProfilingWidth, kProfilingHeight});
        const float graphX = kScreenMargin + kTallProfilingWidth + kWindowGap;
        graph->SetBoundsRect({graphX, y, screen.x - graphX - kScreenMargin, kGraphHeight});
    }
    shift = 0;
    ApplyClearance();
}

void DeveloperTools::KeepClearOfTop(float top) {
    // A negative height counts as none. Before the first drawing the value is only stored, and
    // Place applies it once the windows have their positions.
    clearTop = std::max(top, 0.0f);
    if (placed) {
        ApplyClearance();
    }
}

std::array<GuiWindow*, 4> DeveloperTools::Windows() const {
    return {tools.get(), log.get(), profiling.get(), graph.get()};
}

void DeveloperTools::ApplyClearance() {
    float highest = std::numeric_limits<float>::max();
    for (GuiWindow* window : Windows()) {
        // The current shift is taken off first, so the measure is where the topmost window would
        // stand without the band. Windows that are not shown count too.
        highest = std::min(highest, window->GetBoundsRect().y - shift);
    }
    // The gap that the windows keep from the screen's edge they keep from the band too.
    const float wanted = clearTop > 0 ? std::max(0.0f, clearTop + kScreenMargin - highest) : 0.0f;
    if (wanted == shift) {
        return;
    }
    for (GuiWindow* window : Windows()) {
        // The old shift is replaced by the new one, not added to it, so repeated calls do not push
        // the windows down, a band of 0 brings them back, and distances from dragging are kept.
        window->SetY(window->GetBoundsRect().y - shift + wanted);
    }
    shift = wanted;
}

// Only the log, profiling and graph toggles are searched, by exact name; any other name does
// nothing.
void DeveloperTools::ShowWindow(std::string_view name, bool shown) {
    for (GuiToggle* toggle : {logToggle.get(), profilingToggle.get(), graphToggle.get()}) {
        if (toggle->Name() == name) {
            toggle->SetValue(shown);
        }
    }
}

void DeveloperTools::OnGUI() {
    // The scope times the whole method, including any early placing. Its total feeds the chart's
    // panels line and the third timer.
    const ProfileSampler::Scope measured(panels);
    if (!placed) {
        // Placing waits for the first drawing because it needs the screen's size from Gui.
        Place(Gui::ScreenSize());
    }
    // The colour is shared by everything that Gui draws, so it is put back at the end; otherwise
    // later drawing would take on this opacity. A slider at 30 gives an alpha of 0.3.
    const Color before = Gui::color();
    Gui::SetColor({1, 1, 1, opacity->Value() / 100.0f});
    tools->Draw();
    if (logToggle->Value()) {
        log->Draw();
    }
    if (profilingToggle->Value()) {
        profiling->Draw();
    }
    if (graphToggle->Value()) {
        graph->Draw();
    }
    Gui::SetColor(before);
}

} // namespace sitework
