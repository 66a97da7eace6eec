// The battle screen drawn by the game itself at the window shapes players bring, from 4:3 to 21:9
// and square. The images stay in the build folder (render-images/battle-screen) for people to look
// at; the widgets' rectangles are checked for overlap by the content tests.

#include <gtest/gtest.h>

#include <string>

#include "GameShots.h"

namespace {

using gw::testing::Picture;
using gw::testing::Shoot;

// Level 2 a second in, the keys' line still up, in a window of each shape.
TEST(BattleScreenShot, EveryWindowShapeGetsTheWholeBattleScreen)
{
    struct Shape {
        const char* name;
        int width, height;
    };
    const Shape shapes[] = {
        {"4x3", 1024, 768}, {"16x9", 1280, 720}, {"20x9", 2400, 1080}, {"21x9", 2520, 1080}, {"square", 1080, 1080}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::string window = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        const Picture shot = Shoot("battle-screen", std::string("level2-") + shape.name, "--level 2 --frames 60 --window " + window);
        ASSERT_FALSE(shot.Empty());
        EXPECT_EQ(shot.width, shape.width);
        EXPECT_EQ(shot.height, shape.height);
    }
}

} // namespace
