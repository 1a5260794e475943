/// The pictures that the screen's cameras draw into. The window has neither depth nor multisampling, so the
/// cameras draw into a multisampled target at the render scale, which is then resolved into the screen's picture;
/// overlays go on that at full resolution, and it is copied to the window or read back.
#pragma once

#include "engine_api/system/screen.h"

namespace sitework::engine {

class FrameTargets {
public:
    FrameTargets() = default;
    ~FrameTargets();
    FrameTargets(const FrameTargets&) = delete;
    FrameTargets& operator=(const FrameTargets&) = delete;

    /// Remakes what does not fit the sizes and sample count any more.
    void Prepare(Resolution screen, Resolution scene, int samples);
    /// Gives the targets back; the next `Prepare` makes them again.
    void Free();
    /// Gives back what the scene was drawn into, once it is resolved: the screen's picture stays for the overlays and
    /// for reading back. The next `Prepare` makes all again.
    void FreeScene();
    bool HoldsMemory() const { return sampleCount >= 0; }

    Resolution Screen() const { return screenSize; }
    Resolution Scene() const { return sceneSize; }

    void BindScene() const;
    /// Resolves the samples and scales the scene into the screen's picture, which is then bound.
    void ResolveScene() const { ResolveSceneInto(screenFramebuffer); }
    /// The same into another picture of the screen's size and format, in place of the screen's own; the screen's
    /// picture is then bound.
    void ResolveSceneInto(unsigned framebuffer) const;
    void BindScreen() const;
    /// Stretches the screen's picture over the window's framebuffer.
    void PresentTo(Resolution window) const;
    unsigned ScreenFramebuffer() const { return screenFramebuffer; }

private:
    void Release();

    Resolution screenSize{0, 0};
    Resolution sceneSize{0, 0};
    int sampleCount = -1;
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
