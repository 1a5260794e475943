/// The overlay of the map mode: over the town seen from above it marks every machine of the fleet, every place
/// that is open, the running job or the jobs on offer, and the expansion stage areas still ahead, merges marks that
/// crowd each other into one, filters them by kind, names the stage area under the screen's centre and, when the
/// player taps a mark, opens an info panel with what can be done there: take the machine, show the way, travel,
/// open the place's page or the job's briefing.
#pragma once

#include "data/config/game_flags.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "foundation/core/managed_behaviour.h"
#include "hud/map/indicator_layer.h"
#include "hud/map/map_action_button.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sitework {

class AnimatedButton;
class AnimatedToggle;
class Location;
class Machine;
class MapIndicatorView;
class MissionData;
class RectTransform;
class Text;
struct GesturePoint;
struct MapStageArea;
struct MissionOffersChangedArgs;
enum class IndicatorEdge : std::int32_t;

class MapPanel final : public ManagedBehaviour, public IIndicatorLayer {
public:
    using Target = std::shared_ptr<WorldIndicatorTarget>;

    /// Filter bits by kind; all four together.
    static constexpr std::int32_t kAllKinds = 15;
    /// Site stages that have an area of their own on the map.
    static constexpr std::int32_t kStageCount = 4;

    Ref<AnimatedButton> closeButton;
    Ref<AnimatedToggle> extraToggle;
    Ref<RectTransform> indicatorLayer;
    /// The bar across the top, over the indicator layer: the marks keep clear of it.
    Ref<RectTransform> topBar;
    Ref<RectTransform> infoPanel;
    Ref<RectTransform> infoPanelRect;
    Ref<Text> infoTitle;
    Ref<AnimatedToggle> allToggle;
    Ref<AnimatedToggle> locationToggle;
    Ref<AnimatedToggle> machineToggle;
    Ref<AnimatedToggle> missionToggle;
    Ref<Text> stageLabel;
    Ref<MapIndicatorView> viewPrefab;
    Ref<MapActionButton> buttonPrefab;
    std::int32_t filterMask = kAllKinds;
    Vector2 centreViewport{0.5f, 0.5f};
    /// Pixels: marks closer than the first merge, members farther apart than the second part.
    Vector2 groupDistances{70.0f, 71.0f};
    /// Pixels of the inset that marks off the screen are held at.
    float edgeMargin = 58.0f;
    /// Added to a mark's point on the screen, so that its pin stands over the point.
    Vector2 viewOffset{0.0f, 104.0f};
    /// Zoomed nearer than this share, only the stage area under the centre shows.
    float zoomThreshold = 0.4f;
    /// Where the marks of site stages 1 to 4 stand.
    std::vector<Vector3> stageAreaPositions;

    static void DescribeFields(FieldTable<MapPanel>& fields);
    static Ref<MapPanel> Instance();

    void Show();
    void Hide();
    /// Starts the once-a-frame work; the camera asks for it once it looks north.
    void StartUpdates();
    bool IsShown() const { return shown; }

    // IIndicatorLayer.
    Vector3 GetTopLeftGround() const override { return topLeftGround; }
    Vector3 GetTopRightGround() const override { return topRightGround; }
    Vector3 GetBottomLeftGround() const override { return bottomLeftGround; }
    float GetEdgeMargin() const override { return edgeMargin; }
    float GetVerticalMargin() const override { return viewOffset.y; }
    float GetSplitDistanceSquared() const override { return groupDistances.y * groupDistances.y; }
    std::int32_t GetStageIdAt(const Vector3& point) const override;
    void Project(const Vector3& world, Vector3& screen, Vector2& local) const override;
    Vector2 GetRectMin() const override;
    Vector2 GetRectMax() const override;
    Ref<MapIndicatorView> TakeView() override;
    void ReleaseView(const Ref<MapIndicatorView>& view) override;
    void ClearSelection(const Ref<MapIndicatorView>& view) override { Select(false, view, {}); }
    void AddGroups(const std::vector<Target>& list) override;
    void MarkMerged(const Target& target) override { mergedAway.push_back(target); }

    const std::vector<Target>& GetTargets() const { return targets; }

    /// Opens the info panel at the view for its target, or closes it; a mark held at the edge glides the map to
    /// its target instead.
    void Select(bool select, const Ref<MapIndicatorView>& view, const Target& target);
    void ShowInfo(const std::string& title, const std::vector<MapActionData>& buttons);
    void SetFilter(std::int32_t bits, bool on);

    // What the info panel's rows do.
    static void SwitchToMachine(Ref<Machine> machine);
    void NavigateToLocation(Ref<Location> location);
    void ClearNavigation();
    static void TeleportToLocation(Ref<Location> location);
    static void OpenLocationPage(Ref<Location> location);
    static void OpenMissionBriefing(std::shared_ptr<MissionData> mission);
    static void OpenMissionPage();
    static void CloseMap();
    /// Whether a place of the kind has a page that the info panel can open.
    static bool HasLocationPage(std::int32_t kind);
    /// A shown mark's point on the layer and the edge it is held at, as the spread lays it out.
    struct SpreadMark {
        Vector2 point;
        IndicatorEdge edge{};
    };
    /// Where marks at their points stand side by side, in the order they claim their spots: each mark whose point
    /// lies within a mark's width of a mark laid at a spot takes the next place there, and the marks of each line
    /// keep a step apart between the edges of the layer. A line is an edge's marks, or a spot's on the screen,
    /// together with the spots at about its height whose rows reach it.
    void LayOutSideBySide(const std::vector<SpreadMark>& marks, float width, std::vector<Vector2>& laid);
    /// Spaces the points of a line of marks, low to high, at least a step apart and between `lo` and `hi`: moved on
    /// from the low end, and back from the high end where they would run past it; a line longer than the room keeps
    /// its low end.
    static void SpaceAlong(std::vector<float>& along, float step, float lo, float hi);

    /// The once-a-frame work, also for tests.
    void Tick(float dt);
    void BuildTargets();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnManagedUpdate() override;

private:
    static Routine SwitchToMachineRoutine(Ref<Machine> machine);
    void ReleaseAll();
    void ProbeGround();
    void MergeTargets(float dt);
    void ShowVisible(float dt);
    /// Lays marks that stand at one spot side by side: a place's flag keeps its point and the others take turns
    /// to its right and left, so that each can be seen and tapped; the marks held at one edge keep apart, and none
    /// is laid off the screen.
    void SpreadStacked();
    /// The stages of `LayOutSideBySide`: each mark joins the first spot that it stands at, or starts one, and is
    /// laid at its place along it; the rows of spots at about one height that reach each other become one line;
    /// and the marks of each line are spaced out between the edges.
    void ClaimSpots(const std::vector<SpreadMark>& marks, float width, float step, std::vector<Vector2>& laid);
    void JoinRowsAtOneHeight(const std::vector<SpreadMark>& marks, float width);
    void SpaceLines(float step, std::vector<Vector2>& laid);
    bool PassesFilter(const WorldIndicatorTarget& target, float zoomShare) const;
    /// Whether `u` may join `t` and those taken with it without the group parting again at once.
    bool StaysTogether(const Target& t, const std::vector<Target>& taken, const Target& u) const;
    void ShowMachineInfo(const Ref<Machine>& machine);
    void ShowLocationInfo(const Ref<Location>& location);
    void ShowMissionInfo(const std::shared_ptr<MissionData>& mission);
    void ShowStageAreaPopup(const MapStageArea& area);
    void ShowGroupInfo(const Target& group);
    void RefreshViews();
    void OnMapTap(const GesturePoint& point);
    void OnOffersChanged(const MissionOffersChangedArgs& args);
    void OnFacingNorth();
    void SyncToggles();

    Vector3 topLeftGround;
    Vector3 topRightGround;
    Vector3 bottomLeftGround;
    Vector3 centreGround;
    std::int32_t stageIdAtCentre = -1;
    std::vector<Ref<MapIndicatorView>> viewPool;
    std::vector<Target> targets;
    std::vector<Target> newGroups;
    std::vector<Target> mergedAway;
    std::vector<Ref<MapIndicatorView>> activeViews;
    /// Scratch of the spread: the shown marks in the order they claim their spots with their points and where
    /// they are laid, each spot's first mark (by its index) with the number of marks there, and where each mark
    /// stands along its line, the marks of the line being spaced out.
    using SpreadSpot = std::pair<std::size_t, int>;
    struct SpreadPlace {
        std::int32_t line = 0;
        float along = 0.0f;
        bool column = false;
        std::size_t index = 0;
    };
    std::vector<Target> spreadOrder;
    std::vector<SpreadMark> spreadMarks;
    std::vector<Vector2> spreadLaid;
    std::vector<SpreadSpot> spreadSpots;
    std::vector<SpreadPlace> spreadLines;
    std::vector<float> spreadAlong;
    std::vector<Ref<MapActionButton>> buttonPool;
    std::vector<Ref<MapActionButton>> activeButtons;
    bool infoShown = false;
    bool shown = false;
    /// The mission's message panel and goal line would stand over the marks: the map covers the play while shown.
    PlayCover playCover;
    bool updatesSubscribed = false;
    bool firstShow = true;
    bool filterUpdating = false;
    bool listening = false;
};

} // namespace sitework
