// Discarding waiting keys leaves the mouse alone.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <string_view>

#include "platform/headless.h"
#include "platform/mouse_driver.h"

using namespace std::string_view_literals;

namespace {

TEST(Keyboard, FlushKeysKeepsTheReleaseOfAClickStillToBeRead) {
    headless::Reset();
    ASSERT_TRUE(mousedrv::Reset());
    headless::ArriveMouse({12, 10, true, false});
    headless::ArriveKeys("7\0H"sv);
    headless::ArriveMouse({12, 10, false, false});
    keyboard::FlushKeys();
    EXPECT_FALSE(keyboard::KeyPressed());
    EXPECT_TRUE(mousedrv::Read().leftDown);
    const mousedrv::Status released = mousedrv::Read();
    EXPECT_FALSE(released.leftDown);
    EXPECT_EQ(released.column, 12);
    // Nothing is held: a move afterwards is a move, not a drag.
    headless::ArriveMouse({20, 10, false, false});
    EXPECT_FALSE(mousedrv::Read().leftDown);
}

}  // namespace
