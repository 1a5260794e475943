// The pictures that the screen's cameras draw into.
#include "engine/rendering/frame_targets.h"

#include "engine/rendering/gpu/driver_release.h"
#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_texture.h"

namespace sitework::engine {

namespace {

// Leaves the new texture and framebuffer bound. The texture is bound directly through OpenGL, so
// `GpuTexture` must drop what it remembers of the bindings. `glTexStorage2D` fixes the size for
// good, which is why another size needs a new texture.
void MakeColorTexture(unsigned& texture, unsigned& framebuffer, Resolution size) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    GpuTexture::ForgetBindings();
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.width, size.height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
}

// Copies colour only. Equal sizes are copied texel for texel, others are filtered. The two
// framebuffers stay bound for reading and drawing, so callers bind what they need next.
void Blit(unsigned from, Resolution fromSize, unsigned to, Resolution toSize) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    const bool same = fromSize.width == toSize.width && fromSize.height == toSize.height;
    glBlitFramebuffer(0, 0, fromSize.width, fromSize.height, 0, 0, toSize.width, toSize.height, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
}

} // namespace

FrameTargets::~FrameTargets() {
    Release();
}

// OpenGL ignores the name 0 when deleting, so this works whichever targets were made, and zeroing
// the names makes a second call harmless. The sizes and sample count stay, for `Free` or `Prepare`
// to replace.
void FrameTargets::Release() {
    FreeScene();
    glDeleteFramebuffers(1, &screenFramebuffer);
    glDeleteTextures(1, &screenColor);
    GpuTexture::ForgetBindings();
    screenFramebuffer = screenColor = 0;
}

// A sample count of -1 makes `HoldsMemory` false, so the next `Prepare` makes the targets without
// running `DriverRelease` first.
void FrameTargets::Free() {
    Release();
    screenSize = sceneSize = {0, 0};
    sampleCount = -1;
    screenIsWindow = false;
}

// Leaves the sizes and sample count alone, so `Screen` and `HoldsMemory` still answer for the
// screen's picture. The zeroed `sceneFramebuffer` is what tells `Prepare` to make everything
// again.
void FrameTargets::FreeScene() {
    const unsigned framebuffers[] = {sceneFramebuffer, resolvedFramebuffer};
    glDeleteFramebuffers(2, framebuffers);
    const unsigned renderbuffers[] = {sceneColor, sceneDepth};
    glDeleteRenderbuffers(2, renderbuffers);
    glDeleteTextures(1, &resolvedColor);
    GpuTexture::ForgetBindings();
    sceneFramebuffer = sceneColor = sceneDepth = resolvedFramebuffer = resolvedColor = 0;
}

void FrameTargets::Prepare(Resolution screen, Resolution scene, int samples, Resolution window) {
    // A window of the screen's size takes the overlays and the post effects itself: a picture of the screen beside
    // it would be megabytes only copied across.
    const bool onWindow = window.width == screen.width && window.height == screen.height;
    // The last condition catches a call after `FreeScene`, when all sizes still match but the
    // scene's targets are gone.
    if (screen.width == screenSize.width && screen.height == screenSize.height && scene.width == sceneSize.width &&
        scene.height == sceneSize.height && samples == sampleCount && onWindow == screenIsWindow &&
        sceneFramebuffer != 0) {
        return;
    }
    // Must be asked before `sampleCount` is set below, after which it would be true on the first
    // call too.
    const bool remade = HoldsMemory();
    Release();
    if (remade) {
        // Targets of another size or sample count are megabytes that the driver would hold on to.
        DriverRelease::Run();
    }
    screenSize = screen;
    sceneSize = scene;
    sampleCount = samples;
    screenIsWindow = onWindow;

    glGenRenderbuffers(1, &sceneColor);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    // Colour and depth take the same sample count, as a framebuffer is complete only when its
    // attachments agree. A count of 0 gives plain storage without multisampling.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, scene.width, scene.height);
    glGenRenderbuffers(1, &sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, scene.width, scene.height);
    glGenFramebuffers(1, &sceneFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);

    const bool scaled = scene.width != screen.width || scene.height != screen.height;
    // A scene of 960x540 with 4 samples for a screen of 1920x1080 is resolved at 960x540 first,
    // then stretched. Without samples, or at equal sizes, one blit does it all and no picture
    // between is made.
    if (samples > 0 && scaled) {
        MakeColorTexture(resolvedColor, resolvedFramebuffer, scene);
    }
    // On the window `screenFramebuffer` stays 0, which is OpenGL's name for the window's own
    // framebuffer, so `BindScreen` and the resolves reach it with no special case.
    if (!onWindow) {
        MakeColorTexture(screenColor, screenFramebuffer, screen);
    }
}

void FrameTargets::BindScene() const {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
}

void FrameTargets::ResolveSceneInto(unsigned framebuffer) const {
    if (resolvedFramebuffer != 0) {
        Blit(sceneFramebuffer, sceneSize, resolvedFramebuffer, sceneSize);
        Blit(resolvedFramebuffer, sceneSize, framebuffer, screenSize);
    } else {
        Blit(sceneFramebuffer, sceneSize, framebuffer, screenSize);
    }
    // The blits leave different framebuffers bound for reading and drawing; this makes the screen
    // both.
    BindScreen();
}

void FrameTargets::ResolveSceneThrough(unsigned picture) const {
    ResolveSceneInto(picture);
    // Both sides have the screen's size, so this is an unfiltered copy, and `picture` keeps the
    // resolved scene afterwards.
    Blit(picture, screenSize, screenFramebuffer, screenSize);
    BindScreen();
}

void FrameTargets::BindScreen() const {
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
}

// Fills the whole window whatever its proportions. The window's framebuffer ends up bound in
// either case.
void FrameTargets::PresentTo(Resolution window) const {
    if (!screenIsWindow) {
        Blit(screenFramebuffer, screenSize, 0, window);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace sitework::engine
