#include "app/screenfit.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

// FitOnScreen returns the top-left corner for a window frame. It keeps the frame's own corner
// while the frame lies inside the available area. Otherwise it moves the frame left and up just
// far enough for it to fit, but never past the area's own corner. For example, on 800 x 600 the
// corner becomes 800 − 560 = 240 and 600 − 520 = 80. On the second screen, x = 265 is below 1920
// and moves to 1920.
TEST(FitOnScreen, KeepsTheUsualPlaceWhileTheWindowFitsElseMovesItIn) {
    const QRect window(265, 93, 560, 520); // the usual place, a window's frame
    const struct {
        const char* what;
        QRect available;
        QPoint corner;
    } cases[] = {
        {"fits", {0, 0, 1600, 1200}, {265, 93}},
        {"exactly to the edges", {0, 0, 825, 613}, {265, 93}},
        {"a ratio-2 screen of 1600 x 1200", {0, 0, 800, 600}, {240, 80}},
        {"too low only", {0, 0, 1920, 540}, {265, 20}},
        {"larger than the screen", {0, 0, 500, 400}, {0, 0}},
        {"a panel at the top", {0, 32, 700, 560}, {140, 72}},
        {"a panel at the top, a low screen", {0, 32, 700, 400}, {140, 32}},
        {"the second screen, to the right", {1920, 0, 1280, 1024}, {1920, 93}},
    };
    for (const auto& c : cases) EXPECT_EQ(FitOnScreen(window, c.available), c.corner) << c.what;
}

} // namespace
} // namespace kivo
