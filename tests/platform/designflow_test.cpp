// Controls of a design that grew in the screen's font push the ones right of them along.
#include "platform/designflow.h"

#include <gtest/gtest.h>

namespace {

// Lefts moves each control right only as far as needed to keep at least the gap after the grown
// width of every control left of it on overlapping rows. In the chain case, the box at 10 grows to
// 70 and ends at 80, so the control at 70 moves to 84 and ends at 104. The control at 100 then
// moves to 108 and ends at 118, leaving 2 before the container's edge at 120, so Growth is 2.
TEST(DesignFlow, AGrownControlPushesThoseRightOfItOnItsRowsAndTheContainerGrows)
{
    using Item = DesignFlow::Item;
    constexpr int kGap = 4;
    constexpr int kContainer = 120;
    const struct {
        const char* what;
        QList<Item> items;
        QList<int> lefts;
        int growth;
    } cases[] = {
        {"nothing grew", {{QRect(10, 0, 50, 20), 50}, {QRect(62, 0, 30, 20), 30}}, {10, 62}, 0},
        {"growth within the gap moves nothing",
         {{QRect(10, 0, 50, 20), 55}, {QRect(70, 0, 30, 20), 30}},
         {10, 70},
         0},
        {"a box 12 wider pushes the button beside it to the gap",
         {{QRect(10, 0, 50, 20), 62}, {QRect(70, 0, 30, 20), 30}},
         {10, 76},
         0},
        {"the widest on the rows counts",
         {{QRect(10, 0, 50, 20), 58}, {QRect(10, 30, 50, 20), 62}, {QRect(70, 0, 30, 50), 30}},
         {10, 10, 76},
         0},
        {"a control on other rows stays",
         {{QRect(10, 0, 50, 20), 62}, {QRect(70, 30, 30, 20), 30}},
         {10, 70},
         0},
        {"pushes add up along a row and the container grows to keep the gap at its edge",
         {{QRect(100, 0, 10, 20), 10}, {QRect(10, 0, 50, 20), 70}, {QRect(70, 0, 20, 20), 20}},
         {108, 10, 84},
         2},
        {"a control narrower than designed gives nothing back",
         {{QRect(10, 0, 50, 20), 0}, {QRect(70, 0, 30, 20), 30}},
         {10, 70},
         0},
        {"overlapping controls do not push each other",
         {{QRect(10, 0, 50, 20), 70}, {QRect(40, 0, 50, 20), 50}},
         {10, 40},
         0},
        {"a design gap below the least gap is kept",
         {{QRect(10, 0, 50, 20), 50}, {QRect(62, 0, 30, 20), 30}, {QRect(10, 30, 50, 20), 52}},
         {10, 62, 10},
         0},
        {"a control beyond the container's edge grows it by as much",
         {{QRect(80, 0, 50, 20), 60}},
         {80},
         20},
    };
    for (const auto& c : cases) {
        // Growth is computed from the moved lefts, so pushes along a row add up before the
        // container's edge is checked.
        const QList<int> lefts = DesignFlow::Lefts(c.items, kGap);
        EXPECT_EQ(lefts, c.lefts) << c.what;
        EXPECT_EQ(DesignFlow::Growth(c.items, lefts, kContainer, kGap), c.growth) << c.what;
    }
}

}  // namespace
