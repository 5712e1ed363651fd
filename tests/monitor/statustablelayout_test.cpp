// The status table's layout in twips, and its board list.
#include "monitor/statustableboards.h"
#include "monitor/statustablelayout.h"

#include <gtest/gtest.h>

namespace {

using Names = StatusTableLayout::NameColumn;

// Each case runs LayoutTable with six columns. The frame height is the window height less 1040
// twips, and the grid height is 660 less again. The numbers fit five value columns that share 7385
// twips less the name column. With no names: (7385 − 1262) / 5 = 1224.6, which rounds to 1225.
// With descriptions the name column doubles to 2524: (7385 − 2524) / 5 = 972.2, which rounds to
// 972. A base of 0 takes 1262 and keeps it.
TEST(StatusTableLayoutTest, TheFirstLayoutTakesTheBaseWidthAndKeepsIt)
{
    const struct {
        const char* what;
        int height;
        int base;
        Names names;
        QList<int> widths;
        int keptBase;
        bool blank;
    } cases[] = {
        {"first", 8000, 0, Names::None, {1262, 1225, 1225, 1225, 1225, 1225}, 1262, true},
        {"descriptions", 8000, 1262, Names::Descriptions, {2524, 972, 972, 972, 972, 972}, 1262, false},
        {"nicnames", 8000, 1262, Names::NicNames, {1262, 1225, 1225, 1225, 1225, 1225}, 1262, false},
        {"kept base", 8000, 1300, Names::None, {1300, 1217, 1217, 1217, 1217, 1217}, 1300, true},
    };
    for (const auto& c : cases) {
        const auto t = StatusTableLayout::LayoutTable(c.height, 6, c.base, c.names);
        ASSERT_TRUE(t.has_value()) << c.what;
        EXPECT_EQ(t->frameHeight, c.height - 1040) << c.what;
        EXPECT_EQ(t->gridWidth, 7635) << c.what;
        EXPECT_EQ(t->gridHeight, c.height - 1040 - 660) << c.what;
        EXPECT_EQ(t->colWidths, c.widths) << c.what;
        EXPECT_EQ(t->baseColWidth, c.keptBase) << c.what;
        EXPECT_EQ(t->blankNameHeader, c.blank) << c.what;
    }
    // At exactly 1040 twips nothing is left for the frame and no layout comes back. One twip more
    // is enough.
    EXPECT_FALSE(StatusTableLayout::LayoutTable(1040, 6, 0, Names::None).has_value());
    EXPECT_TRUE(StatusTableLayout::LayoutTable(1041, 6, 0, Names::None).has_value());
}

// Only exact halves go to the even neighbour: 1262.5 gives 1262 and 1263.5 gives 1264. Negative
// halves do the same, so −0.5 gives 0 and −1.5 gives −2. Other fractions round to the nearest
// integer.
TEST(StatusTableLayoutTest, HalvesGoToTheEvenNeighbour)
{
    const struct {
        double value;
        int rounded;
    } cases[] = {{1262.5, 1262}, {1263.5, 1264}, {1224.6, 1225}, {1022.2, 1022}, {-0.5, 0}, {-1.5, -2}, {7.0, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(StatusTableLayout::RoundHalfEven(c.value), c.rounded) << c.value;
}

TEST(StatusTableLayoutTest, TheWindowDocksRightOfTheBrowser)
{
    // The width is the third argument less the left edge: 12000 − 3000 = 9000. The height is
    // passed through unchanged.
    const auto w = StatusTableLayout::FormResize(0, 3000, 12000, 8000);
    EXPECT_EQ(w.left, 3000);
    EXPECT_EQ(w.top, 0);
    EXPECT_EQ(w.width, 9000);
    EXPECT_EQ(w.height, 8000);
    // The docked height feeds the table layout: 8000 − 1040 = 6960 for the frame, and 6960 − 660 =
    // 6300 for the grid.
    const auto t = StatusTableLayout::LayoutTable(w.height, 6, 1262, Names::None);
    EXPECT_EQ(t->frameHeight, 6960);
    EXPECT_EQ(t->gridHeight, 6300);

    // Wider than 16 bits of twips: still widened.
    const auto wide = StatusTableLayout::FormResize(0, 3000, 60000, 8000);
    // 60000 − 3000 = 57000, which is above 32767, and it comes back unclipped.
    EXPECT_EQ(wide.width, 57000);
    // No room right of the browser: the width stays.
    EXPECT_FALSE(StatusTableLayout::FormResize(9000, 3000, 12000, 8000).width.has_value());
}

// Listed codes map to a list index and have no refusal text. Codes 49 to 56 map to indices 1 to 7,
// 66 maps to 13 and 68 to 14. Some unlisted codes name their board in the refusal, while 0, 57 and
// 90 get the generic one. CodeOf maps an index back to its code and gives 0 outside the list.
TEST(StatusTableBoardsTest, ListAndProgramBoards)
{
    const struct {
        int code;
        int index;
        const char* refusal;
    } cases[] = {
        {0, 0, "Inappropriate or Unrecognized Target Board Type."},
        {49, 1, ""},
        {56, 7, ""},
        {68, 14, ""},
        {66, 13, ""},
        {55, 0, "Unable to View NicNames or Data for Target Board K7316."},
        {62, 0, "Unable to View NicNames or Data for Target Board R6383(PLS)."},
        {63, 0, "Unable to View NicNames or Data for Target Board R6313."},
        {64, 0, "Unable to View NicNames or Data for Target Board R6316."},
        {67, 0, "Unable to View NicNames or Data for Target Board R6386(PLS)."},
        {69, 0, "Unable to View NicNames or Data for Target Board R6933(PLS)."},
        {57, 0, "Inappropriate or Unrecognized Target Board Type."},
        {90, 0, "Inappropriate or Unrecognized Target Board Type."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatusTableBoards::ListIndex(c.code), c.index) << c.code;
        EXPECT_EQ(StatusTableBoards::ProgramRefusal(c.code), QString::fromLatin1(c.refusal)) << c.code;
    }
    EXPECT_EQ(StatusTableBoards::CodeOf(7), 56);
    EXPECT_EQ(StatusTableBoards::CodeOf(14), 68);
    EXPECT_EQ(StatusTableBoards::CodeOf(15), 0);
    EXPECT_EQ(StatusTableBoards::CodeOf(-1), 0);
}

}  // namespace
