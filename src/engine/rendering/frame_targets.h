/// The pictures that the screen's cameras draw into. The window has neither depth nor multisampling, so the
/// cameras draw into a multisampled target at the render scale, which is then resolved into the screen; overlays go
/// on that at full resolution. A window of the screen's size is the screen itself; otherwise the screen is a picture
/// of its own, stretched over the window or read back.
#pragma once

#include "engine_api/system/screen.h"

namespace sitework::engine {

class FrameTargets {
public:
    FrameTargets() = default;
    ~FrameTargets();
    FrameTargets(const FrameTargets&) = delete;
    FrameTargets& operator=(const FrameTargets&) = delete;

    /// Remakes what does not fit the sizes and sample count any more. `window` is the size of the window drawn for,
    /// or {0, 0} for none.
    void Prepare(Resolution screen, Resolution scene, int samples, Resolution window);
    /// Gives the targets back; the next `Prepare` makes them again.
    void Free();
    /// Gives back what the scene was drawn into, once it is resolved: the screen's picture stays for the overlays and
    /// for reading back. The next `Prepare` makes all again.
    void FreeScene();
    bool HoldsMemory() const { return sampleCount >= 0; }

    Resolution Screen() const { return screenSize; }
    Resolution Scene() const { return sceneSize; }

    void BindScene() const;
    /// Whether the screen is the window's own framebuffer: its picture goes with the window's next swap.
    bool ScreenIsWindow() const { return screenIsWindow; }
    /// Whether the scene can be resolved into the screen with no picture between. Samples are resolved only into a
    /// picture of their own format, which the window's need not be.
    bool ResolvesIntoScreen() const { return !screenIsWindow || sampleCount <= 0 || resolvedFramebuffer != 0; }
    /// Resolves the samples and scales the scene into the screen, which is then bound. Needs `ResolvesIntoScreen`.
    void ResolveScene() const { ResolveSceneInto(screenFramebuffer); }
    /// The same into another picture of the screen's size and format, in place of the screen; the screen is then
    /// bound.
    void ResolveSceneInto(unsigned framebuffer) const;
    /// Resolves the scene into `picture`, of the screen's size and format, and copies that to the screen.
    void ResolveSceneThrough(unsigned picture) const;
    void BindScreen() const;
    /// Stretches the screen's picture over the window's framebuffer, unless the screen is the window.
    void PresentTo(Resolution window) const;
    unsigned ScreenFramebuffer() const { return screenFramebuffer; }

private:
    void Release();

    Resolution screenSize{0, 0};
    Resolution sceneSize{0, 0};
    int sampleCount = -1;
    bool screenIsWindow = false;
    unsigned sceneFramebuffer = 0;
    unsigned sceneColor = 0;
    unsigned sceneDepth = 0;
    /// Between the samples and a scaled scene: a resolve may not change the size.
    unsigned resolvedFramebuffer = 0;
    unsigned resolvedColor = 0;
    unsigned screenFramebuffer = 0;
    unsigned screenColor = 0;
};

} // namespace sitework::engine
