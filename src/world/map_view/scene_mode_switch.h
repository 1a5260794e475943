/// Switches the game scene between the world as it is played and the paused map of the town seen from above: the
/// game stops, the camera rises to its map view, the sun gives way to the map's light, fog, halos, the world's
/// details and the scene objects named here are put away, and an overlay drawn for the map is laid over the town.
/// Going back to the world undoes each step.
#pragma once

#include "foundation/core/manager.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sitework {

class GameObject;
class Light;
class Material;
class Renderer;

class SceneModeSwitch final : public Manager<SceneModeSwitch> {
public:
    enum class Mode : std::uint8_t { Normal = 0, Map = 1 };

    /// The overlay drawn over the map, from the resource store; none when empty.
    std::string mapPrefabPath;
    /// Scene objects hidden while the map is up, found by name at set-up.
    std::vector<std::string> objectNames;
    /// Lights the map in place of the sun.
    Ref<Light> mapLight;
    /// What the job sites' plots are drawn with on the map.
    std::shared_ptr<Material> mapMaterial;

    static void DescribeFields(FieldTable<SceneModeSwitch>& fields);

    /// Finds the objects to hide, once; the game scene's set-up runs it.
    void Init();
    /// Switches to the mode; outside the game nothing changes. With `playSound` the interface's sound of entering
    /// or leaving a view plays.
    void SetMode(Mode value, bool playSound);
    void Toggle() { SetMode(mode == Mode::Map ? Mode::Normal : Mode::Map, true); }
    Mode GetMode() const { return mode; }
    static bool IsMapMode();

    const std::vector<Ref<GameObject>>& GetHiddenObjects() const { return hiddenObjects; }
    Ref<GameObject> GetMapOverlay() const { return mapPrefabInstance; }
    /// The combined plots of the job sites while the map is up.
    const std::vector<Ref<GameObject>>& GetSitePlots() const { return combinedObjects; }

protected:
    Routine OnInitialize() override;

private:
    std::vector<Ref<GameObject>> hiddenObjects;
    void BuildSitePlots();
    void DestroySitePlots();
    /// The stage scenery wears the map's material while the map is up, and its own again after.
    void SwapMaterials(bool map);

    Ref<GameObject> mapPrefabInstance;
    std::vector<Ref<GameObject>> combinedObjects;
    struct SwappedRenderer {
        Ref<Renderer> renderer;
        std::vector<std::shared_ptr<Material>> materials;
    };
    std::optional<std::vector<SwappedRenderer>> materialSwap;
    bool initialised = false;
    Mode mode = Mode::Normal;
};

} // namespace sitework
