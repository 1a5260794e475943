/*
 * Tests the software canvas, the graph view that shows sampled channels, and the profiling timer.
 * The canvas tests draw on a tiny black canvas and count lit pixels, so the exact ends of lines,
 * the clipping and the dash rhythm can be checked by number. The view tests move the visible
 * rectangle and check how it is limited and how it trails the newest sample. The timer tests nest
 * two samplers around real sleeps and therefore mostly check lower bounds.
 */
#include "devtools/graph/data_graph_view.h"
#include "devtools/graph/pixel_canvas.h"
#include "devtools/profiling/profile_sampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace sitework {
namespace {

/// A 10 by 10 canvas over world units 0 to 10, in black, drawing in opaque white.
PixelCanvas Canvas() {
    // Ten pixels over ten world units make one unit one pixel, so coordinates in the tests can be
    // read as columns and rows.
    PixelCanvas canvas(10, 10, 10, 10);
    // Clear fills with the current colour, so black has to be set before it and white after it.
    canvas.SetColor(0, 0, 0, 1);
    canvas.Clear();
    canvas.SetColor(1, 1, 1, 1);
    return canvas;
}

int Lit(const PixelCanvas& canvas) {
    int lit = 0;
    for (int r = 0; r < canvas.Height(); ++r) {
        for (int c = 0; c < canvas.Width(); ++c) {
            // Red alone is enough to tell a lit pixel, as the drawing colour set by Canvas() is
            // white.
            lit += canvas.GetPixel(c, r).r > 0 ? 1 : 0;
        }
    }
    return lit;
}

TEST(PixelCanvasTest, StraightLinesLeaveOutTheirEndAndSlantedOnesKeepIt) {
    PixelCanvas canvas = Canvas();
    // From 2 to 6 the columns 2, 3, 4 and 5 are lit, which makes four.
    canvas.DrawLine(2, 5, 6, 5);
    EXPECT_EQ(Lit(canvas), 4);
    EXPECT_EQ(canvas.GetPixel(6, 5).r, 0);
    canvas = Canvas();
    // A slanted line from 1 to 4 also lights four pixels, but here the end is one of them: 1, 2, 3
    // and 4.
    canvas.DrawLine(1, 1, 4, 4);
    EXPECT_EQ(Lit(canvas), 4);
    EXPECT_EQ(canvas.GetPixel(4, 4).r, 255);
    canvas = Canvas();
    // A line without length behaves as a straight one: its only point is its end, so nothing is
    // lit.
    canvas.DrawLine(3, 3, 3, 3);
    EXPECT_EQ(Lit(canvas), 0);
}

TEST(PixelCanvasTest, TheClipCutsLinesAndThePenStillMovesOn) {
    PixelCanvas canvas = Canvas();
    canvas.SetClipRect(-5, 0, 10, 20); // cut to the world: columns 0 to 5
    EXPECT_EQ(canvas.GetClipRect(), (Rect{0, 0, 5, 10}));
    canvas.DrawLine(0, 2, 9, 2);
    EXPECT_EQ(Lit(canvas), 5);
    // The segment starts at (9, 2), the end that was asked for and not reached. Had the pen stayed
    // at (0, 2), this line would have crossed the visible columns and lit more pixels.
    canvas.LineTo(9, 8);
    EXPECT_EQ(Lit(canvas), 5) << "the segment lies outside the clip";
}

TEST(PixelCanvasTest, DottedLinesKeepTheirRhythmAcrossSegmentsAndBlendByTheColoursAlpha) {
    PixelCanvas canvas = Canvas();
    canvas.dashMode = DashMode::Dotted;
    canvas.dotSpacing = 3;
    canvas.MoveTo(0, 2);
    canvas.LineTo(4, 2);
    // Were the rhythm begun anew at 4, the second segment would light 4 and 7, and the count would
    // be four.
    canvas.LineTo(8, 2); // pixels 0 to 7 asked in one run: 0, 3, 6
    EXPECT_EQ(Lit(canvas), 3);
    EXPECT_EQ(canvas.GetPixel(6, 2).r, 255);

    PixelCanvas blended = Canvas();
    blended.SetColor(1, 0, 0, 0.25f);
    blended.SetOpacity(0.5f);
    blended.SetBlend(true);
    blended.SetPixel(1, 1);
    // The colour's alpha is the blend weight: 0.25 * 255 = 63.75, cut to 63. The opacity does not
    // darken the red; it becomes the stored alpha, 0.5 * 255 = 127.5, cut to 127.
    EXPECT_EQ(blended.GetPixel(1, 1).r, 63);
    EXPECT_EQ(blended.GetPixel(1, 1).a, 127);
}

TEST(PixelCanvasTest, TheBackupRestoresTheBackgroundAndAFineGridIsWidened) {
    PixelCanvas canvas = Canvas();
    // Restoring before anything was saved leaves the canvas black.
    canvas.RestoreBuffer();
    EXPECT_EQ(Lit(canvas), 0);
    canvas.DrawVerticalLine(5);
    canvas.SaveBuffer();
    canvas.FillRect(0, 0, 3, 3);
    canvas.RestoreBuffer();
    // The ten pixels of the saved vertical line remain, and the square filled after the backup is
    // gone.
    EXPECT_EQ(Lit(canvas), 10);
    int lines = 0;
    canvas.ForEachGridX([&](float) { ++lines; }, 0.5f, 0); // half a pixel: widened to two
    // At a step of two the lines stand at 0, 2, 4, 6, 8 and 10, both edges included.
    EXPECT_EQ(lines, 6);
    canvas = Canvas();
    canvas.DrawCircle(5, 5, 3);
    EXPECT_EQ(canvas.GetPixel(8, 5).r, 255);
    EXPECT_EQ(canvas.GetPixel(5, 5).r, 0);
}

TEST(DataGraphViewTest, TheViewStaysInItsBandAndFollowsTheNewestSamples) {
    devtools::DataGraphView view({10, 10, 400, 200}, 60, 0.1f);
    view.SetViewRect(0, 0, 10, 20);
    // The band runs from -0.5 to 12, which is 12.5 high. A height of 20 is cut to that, and a view
    // 2 high asked for at 11 is moved down to 10 so that its top stays at 12.
    EXPECT_FLOAT_EQ(view.GetViewRect().height, 12.5f);
    EXPECT_FLOAT_EQ(view.GetViewRect().y, -0.5f);
    view.SetViewRect(0, 11, 10, 2);
    EXPECT_FLOAT_EQ(view.GetViewRect().y, 10);
    view.SetViewRect(0, 0, 0.05f, 5);
    EXPECT_FLOAT_EQ(view.GetViewRect().width, 0.2f);
    view.SetViewRect(0, 0, 10, 5);
    view.Redraw(true);
    // A pan by nothing must not mark the view for another redraw.
    view.Pan(0, 0);
    EXPECT_FALSE(view.IsDirty());

    devtools::GraphChannel& speed = view.AddChannel("speed", 1, 0.5f, 0, 1, 1);
    for (int i = 0; i < 90; ++i) {
        speed.AddSample(std::sin(static_cast<float>(i) * 0.1f));
        view.FollowLatest();
    }
    // Ten seconds of view: the newest sample stands 80 pixels (2 s) before the right edge.
    EXPECT_NEAR(view.GetViewRect().XMax(), 9.0f + 2.0f, 0.01f);
    view.Redraw(true);
    EXPECT_FALSE(view.IsDirty());
    EXPECT_EQ(devtools::DataGraphView::FormatValue("{:.1f}", std::nanf("")), "-:.1f}");
    // 2.25 is exact in binary, so the tie goes to the even digit and gives 2.2, not 2.3.
    EXPECT_EQ(devtools::DataGraphView::FormatValue("{:.1f}", 2.25f), "2.2");
}

TEST(ProfileSamplerTest, NestedSamplersTellTheirOwnTimeApartFromTheirChildren) {
    ProfileSampler outer("outer");
    ProfileSampler inner("inner");
    outer.Begin();
    inner.Begin();
    // This sleep falls inside the inner sampler and so counts as the outer one's child time; the
    // sleep after it counts as the outer one's own. A sleep may last longer than asked but not
    // shorter, hence the lower bounds.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    inner.End();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    outer.End();
    EXPECT_GE(inner.Elapsed(), 5);
    EXPECT_NEAR(outer.ChildTime(), inner.Elapsed(), 1e-9);
    EXPECT_GE(outer.SelfTime(), 3);
    EXPECT_LT(outer.SelfTime(), outer.Elapsed());

    // Begun twice and ended twice it is one run of two calls.
    ProfileSampler twice;
    twice.Begin();
    twice.Begin();
    twice.End();
    // One End leaves one Begin open, so the sampler is still running; the clock stops at the
    // outermost End.
    EXPECT_TRUE(twice.IsRunning());
    twice.End();
    EXPECT_FALSE(twice.IsRunning());
    EXPECT_EQ(twice.CallCount(), 2);
    twice.Begin();
    // Reset is called while a run is open and must abandon it, leaving no time behind.
    twice.Reset();
    EXPECT_FALSE(twice.IsRunning());
    EXPECT_EQ(twice.Elapsed(), 0);
}

} // namespace
} // namespace sitework
