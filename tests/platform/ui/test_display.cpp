// Which Qt platform a program with windows asks for, and when it gives up with a line of its own.
#include "platform/ui/display.h"

#include <gtest/gtest.h>

TEST(Display, ChoiceOfPlatform)
{
    const struct
    {
        const char *what;
        DisplayEnvironment environment;
        QByteArray platform;
        bool problem;
    } cases[] = {
        {"X11", {"", ":0", "", false}, "", false},
        {"Wayland with XWayland", {"", ":0", "wayland-0", false}, "xcb", false},
        {"Wayland with XWayland and Qt's Wayland", {"", ":0", "wayland-0", true}, "xcb", false},
        {"Wayland alone with Qt's Wayland", {"", "", "wayland-0", true}, "wayland", false},
        {"Wayland alone", {"", "", "wayland-0", false}, "", true},
        {"no display", {"", "", "", true}, "", true},
        // The user's choice stands, whatever it is.
        {"chosen Wayland", {"wayland", ":0", "wayland-0", true}, "", false},
        {"chosen offscreen", {"offscreen", "", "", false}, "", false},
    };
    for (const auto &c : cases) {
        const DisplayChoice choice = chooseDisplay(c.environment);
        EXPECT_EQ(choice.platform, c.platform) << c.what;
        EXPECT_EQ(!choice.problem.isEmpty(), c.problem) << c.what;
        EXPECT_FALSE(choice.problem.contains('\n')) << c.what;
    }
}
